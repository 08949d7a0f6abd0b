#pragma once
#include <string>
#include <string_view>

namespace kelvora::db {

// Every identifier that reaches SQL text goes through here; values are always bound parameters.
inline std::string quote_ident(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 2);
    out.push_back('"');
    for (char c : name) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

} // namespace kelvora::db
