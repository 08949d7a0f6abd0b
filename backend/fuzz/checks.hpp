#pragma once
// Properties the fuzz targets share. A failed one traps, so that libFuzzer keeps the input.
#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kelvora::fuzz {

inline void require(bool ok) {
    if (!ok) __builtin_trap();
}

// Input reaches SQL text only inside quoted identifiers; everything outside them is the builder's
// own printable ASCII, never a statement separator or a NUL.
inline void check_sql_text(const std::string& sql) {
    bool quoted = false;
    for (char ch : sql) {
        auto c = static_cast<unsigned char>(ch);
        require(c != '\0');
        if (c == '"')
            quoted = !quoted;
        else if (!quoted)
            require(c != ';' && c >= 0x20 && c <= 0x7e);
    }
    require(!quoted);
}

// The deepest nesting of a JSON text, or nothing when the parser refuses it. SAX events only: no
// recursion, whatever the depth.
struct JsonDepth : nlohmann::json_sax<nlohmann::json> {
    size_t depth = 0, deepest = 0;
    bool open() {
        deepest = std::max(deepest, ++depth);
        return true;
    }
    bool start_object(std::size_t) override { return open(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_object() override { return --depth, true; }
    bool end_array() override { return --depth, true; }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool key(string_t&) override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

inline std::optional<size_t> json_depth(std::string_view text) {
    // JSON text holds no NUL; the parser would take one for the end of the input.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    JsonDepth sax;
    if (!nlohmann::json::sax_parse(text, &sax)) return std::nullopt;
    return sax.deepest;
}

} // namespace kelvora::fuzz
