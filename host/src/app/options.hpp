#pragma once

#include <string>
#include <vector>

namespace kelvora::app {

// The program takes no options of its own. Test builds accept three switches: --automation (driven by
// WebKitWebDriver), --test-page DIR (serve a test page from DIR instead of the embedded one) and
// --marks FILE (append start-up timing marks to FILE, for the benchmark).
// Anything else is ignored: a second start hands over to the running instance, which ignores it.
struct Options {
    bool automation = false;
    std::string test_page;
    std::string marks;
};

Options parse_options(const std::vector<std::string>& args, bool test_hooks);

} // namespace kelvora::app
