#include "app/options.hpp"

namespace kelvora::app {

Options parse_options(const std::vector<std::string>& args, bool test_hooks) {
    Options options;
    if (!test_hooks) return options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--automation")
            options.automation = true;
        else if (args[i] == "--test-page" && i + 1 < args.size())
            options.test_page = args[++i];
        else if (args[i] == "--marks" && i + 1 < args.size())
            options.marks = args[++i];
    }
    return options;
}

} // namespace kelvora::app
