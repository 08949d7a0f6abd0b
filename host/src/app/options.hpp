#pragma once

#include <string>
#include <vector>

namespace kelvora::app {

// The program takes no options of its own. Test builds accept two switches: --automation (driven by
// WebKitWebDriver) and --test-page DIR (serve a test page from DIR instead of the embedded one).
// Anything else is ignored: a second start hands over to the running instance, which ignores it.
struct Options {
    bool automation = false;
    std::string test_page;
};

Options parse_options(const std::vector<std::string>& args, bool test_hooks);

} // namespace kelvora::app
