#include "http/header_value.hpp"

namespace kelvora::http {

std::string clean_header_value(std::string_view value) {
    std::string out(value);
    for (auto& c : out) {
        auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7F) c = ' ';
    }
    return out;
}

} // namespace kelvora::http
