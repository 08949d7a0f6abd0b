#include "storage/object_name.hpp"

#include <cctype>

namespace kelvora::storage {

namespace {
// Strict UTF-8 as PostgreSQL takes it: no overlong forms, no surrogates (U+D800..U+DFFF), nothing
// above U+10FFFF.
bool valid_utf8(std::string_view s) {
    size_t i = 0;
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    while (i < s.size()) {
        unsigned char c = at(i);
        size_t n;
        unsigned char lo = 0x80, hi = 0xBF; // bounds of the second byte
        if (c < 0x80) {
            n = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (i + n >= s.size() && n > 0) return false;
        for (size_t k = 1; k <= n; ++k) {
            unsigned char b = at(i + k);
            if (k == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80) return false;
        }
        i += n + 1;
    }
    return true;
}
} // namespace

bool valid_object_name(std::string_view name) {
    if (name.empty() || name.size() > 1024 || !valid_utf8(name)) return false;
    size_t start = 0;
    while (true) {
        auto slash = name.find('/', start);
        auto seg =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    return true;
}

bool valid_bucket_id(std::string_view id) {
    if (id.empty() || id.size() > 100) return false;
    for (unsigned char c : id)
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.')) return false;
    return id != "." && id != "..";
}

} // namespace kelvora::storage
