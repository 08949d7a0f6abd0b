#include "auth/input.hpp"

#include <cctype>

namespace kelvora::auth {

using nlohmann::json;

std::optional<json> body_object(std::string_view body) {
    if (body.empty()) return json::object();
    auto j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

std::string string_field(const json& j, const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string normalise_email(std::string e) {
    while (!e.empty() && e.front() == ' ')
        e.erase(0, 1);
    while (!e.empty() && e.back() == ' ')
        e.pop_back();
    for (auto& c : e)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

bool valid_email(const std::string& e) {
    if (e.size() > 255) return false;
    auto at = e.find('@');
    if (at == std::string::npos || at == 0 || e.find('@', at + 1) != std::string::npos) return false;
    auto domain = e.substr(at + 1);
    auto dot = domain.find('.');
    if (dot == std::string::npos || dot == 0 || domain.back() == '.') return false;
    for (unsigned char c : e)
        if (c <= ' ' || c == '<' || c == '>' || c == ',' || c == ';' || c == '"' || c == '\\' || c == 127)
            return false;
    return true;
}

size_t characters(std::string_view text) {
    size_t chars = 0;
    for (unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    return chars;
}

} // namespace kelvora::auth
