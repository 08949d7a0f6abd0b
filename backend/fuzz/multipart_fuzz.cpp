// libFuzzer target: uploads and downloads. Input: the Content-Type, Cache-Control and Range headers
// on one line each (an empty line: absent), then the body. The body goes through the multipart
// parser and what storage takes from the parts; names through the object name check.
#include "checks.hpp"
#include "http/header_value.hpp"
#include "http/multipart.hpp"
#include "http/url.hpp"
#include "storage/object_name.hpp"
#include "storage/transfer.hpp"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

using namespace kelvora;
using fuzz::require;

namespace {

std::string_view take_line(std::string_view& in) {
    auto nl = in.find('\n');
    auto line = in.substr(0, nl);
    in = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
    return line;
}

bool inside(std::string_view part, std::string_view whole) {
    return part.empty() ||
           (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

bool http_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool token(std::string_view s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos)
            return false;
    return true;
}

// The type a browser takes from a Content-Type value (Fetch's "extract a MIME type"): the value is
// split at commas outside quotes, and the last piece that parses as type/subtype wins.
std::string browser_type(std::string_view value) {
    std::string found;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i <= value.size(); ++i) {
        if (i < value.size()) {
            if (quoted && value[i] == '\\') {
                ++i;
                continue;
            }
            if (value[i] == '"') quoted = !quoted;
            if (quoted || value[i] != ',') continue;
        }
        std::string_view piece = value.substr(start, i - start);
        start = i + 1;
        while (!piece.empty() && http_space(piece.front()))
            piece.remove_prefix(1);
        piece = piece.substr(0, piece.find(';'));
        while (!piece.empty() && http_space(piece.back()))
            piece.remove_suffix(1);
        auto slash = piece.find('/');
        if (slash == std::string_view::npos) continue;
        auto type = piece.substr(0, slash), sub = piece.substr(slash + 1);
        if (!token(type) || !token(sub) || piece == "*/*") continue;
        found.clear();
        for (char c : piece)
            found.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return found;
}

// A type a browser renders as a page of this server's origin must be served as an attachment.
void check_served_type(std::string_view stored) {
    std::string t = browser_type(http::clean_header_value(stored));
    bool document = t == "text/html" || t == "application/xhtml+xml" || t == "image/svg+xml" ||
                    t == "text/xml" || t == "application/xml" || t.ends_with("+xml");
    require(!document || storage::active_content(stored));
}

void check_name(std::string_view name) {
    if (!storage::valid_object_name(name)) return;
    require(name.find("/../") == std::string_view::npos && name.rfind("../", 0) != 0 &&
            name.find('\0') == std::string_view::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size), rest = input;
    std::optional<std::string> headers[3];
    for (auto& h : headers)
        if (auto line = take_line(rest); !line.empty()) h = std::string(line);
    auto& [content_type, cache_control, range] = headers;
    std::string_view body = rest;
    check_name(input);

    auto parts = http::parse_multipart(content_type ? *content_type : "", body);
    if (parts)
        for (auto& p : *parts) {
            require(inside(p.data, body));
            if (p.filename) {
                check_name(*p.filename);
                // The name a download offers: nothing but unreserved characters and escapes.
                for (char c : http::percent_encode(*p.filename, false))
                    require(std::isalnum(static_cast<unsigned char>(c)) ||
                            std::string_view("-._~%").find(c) != std::string_view::npos);
            }
        }

    if (content_type) check_served_type(*content_type); // as an older row may hold it
    auto got = storage::read_upload(content_type ? &*content_type : nullptr,
                                    cache_control ? &*cache_control : nullptr, body);
    if (!std::holds_alternative<storage::Upload>(got)) return 0;
    auto& up = std::get<storage::Upload>(got);
    require(inside(up.data, body));
    for (unsigned char c : up.mime)
        require(c >= 0x20 && c != 0x7F);
    check_served_type(up.mime);
    // Stored as served: "no-cache" or max-age with up to ten digits.
    require(storage::cache_control_of(up.cache_control) == up.cache_control);
    require(up.cache_control == "no-cache" || (up.cache_control.rfind("max-age=", 0) == 0 &&
                                               up.cache_control.size() > 8 && up.cache_control.size() <= 18));

    auto r = storage::byte_range(range ? &*range : nullptr, up.data.size());
    using K = storage::ByteRange::Kind;
    if (!range || range->rfind("bytes=", 0) != 0 || up.data.empty()) require(r.kind == K::Whole);
    if (r.kind == K::Part) require(r.from <= r.to && r.to < up.data.size());
    return 0;
}
