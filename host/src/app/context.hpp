#pragma once

#include <functional>
#include <string>

namespace kelvora::app {

// What start-up prepares before any window exists.
struct Context {
    std::string content_security_policy;
    std::string start_url;
};

// Throws when the program cannot run (the page's files are missing or damaged).
Context build_context();

inline constexpr std::size_t kContextStackSize = 8u * 1024u * 1024u;

// Runs `work` on a new thread with an 8 MiB stack and waits for it; false when the thread cannot be
// created. Exceptions from `work` are carried back and rethrown here.
bool run_on_large_stack(const std::function<void()>& work);

} // namespace kelvora::app
