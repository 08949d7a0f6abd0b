#pragma once
#include <string>

namespace kelvora::rest {

// The Prefer header's values that change what the server does.
struct Preferences {
    enum class Return { Minimal, Representation, HeadersOnly } ret = Return::Minimal;
    bool count_exact = false;
    bool missing_default = false;
    enum class Resolution { None, Merge, Ignore } resolution = Resolution::None;
    std::string applied; // for Preference-Applied
};

Preferences parse_prefer(const std::string& header);

} // namespace kelvora::rest
