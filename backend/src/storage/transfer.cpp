#include "storage/transfer.hpp"

#include "http/multipart.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace kelvora::storage {

std::string cache_control_of(std::string_view asked) {
    if (asked == "no-cache") return "no-cache";
    std::string_view digits = asked.rfind("max-age=", 0) == 0 ? asked.substr(8) : asked;
    if (digits.empty() || digits.size() > 10) return "no-cache";
    for (char c : digits)
        if (c < '0' || c > '9') return "no-cache";
    return "max-age=" + std::string(digits);
}

bool active_content(std::string_view mime) {
    // Browsers split a Content-Type at commas and take the last type they can read: a list could
    // end in text/html behind an inert first type.
    if (mime.find(',') != std::string_view::npos) return true;
    std::string m;
    // Spaces and control characters go: the latter are written as spaces, which browsers trim.
    for (char c : mime.substr(0, mime.find(';')))
        if (static_cast<unsigned char>(c) > ' ' && c != 0x7F)
            m.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return m.empty() || m == "text/html" || m == "application/xhtml+xml" || m == "image/svg+xml" ||
           m == "text/xml" || m == "application/xml" || m.find("javascript") != std::string::npos ||
           m.ends_with("+xml");
}

std::variant<Upload, UploadError> read_upload(const std::string* content_type,
                                              const std::string* cache_control, std::string_view body) {
    Upload up{body, content_type ? *content_type : "application/octet-stream",
              cache_control ? *cache_control : "no-cache"};
    if (up.mime.rfind("multipart/form-data", 0) == 0) {
        auto parts = http::parse_multipart(up.mime, body);
        if (!parts) return UploadError::Malformed;
        const http::Part* file = nullptr;
        std::string field_type;
        up.cache_control = "no-cache";
        for (auto& p : *parts) {
            if (p.filename || p.name.empty())
                file = file ? file : &p;
            else if (p.name == "cacheControl")
                up.cache_control = cache_control_of(p.data);
            else if (p.name == "contentType")
                field_type = std::string(p.data);
        }
        if (!file) return UploadError::NoFile;
        up.data = file->data;
        up.mime = !field_type.empty()           ? field_type
                  : !file->content_type.empty() ? file->content_type
                                                : "application/octet-stream";
    } else {
        up.cache_control = cache_control_of(up.cache_control);
    }
    for (auto& c : up.mime)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return up;
}

ByteRange byte_range(const std::string* range, size_t size) {
    if (!range || range->rfind("bytes=", 0) != 0 || size == 0) return {};
    unsigned long long a = 0, b = 0;
    std::string ranges = range->substr(6);
    bool ok = false;
    // sscanf's %llu would take "-2" as a huge number: a suffix range is read first.
    if (ranges.rfind('-', 0) == 0) {
        if (ranges.size() < 2 || !std::isdigit(static_cast<unsigned char>(ranges[1]))) ranges.clear();
        if (std::sscanf(ranges.c_str(), "-%llu", &b) == 1 && b > 0) {
            // The last b bytes.
            a = b >= size ? 0 : size - b;
            b = size - 1, ok = true;
        }
    } else if (std::sscanf(ranges.c_str(), "%llu-%llu", &a, &b) == 2) {
        ok = a <= b;
    } else if (std::sscanf(ranges.c_str(), "%llu-", &a) == 1) {
        b = size - 1, ok = true;
    }
    if (!ok || a >= size) return {ByteRange::Kind::Unsatisfiable};
    return {ByteRange::Kind::Part, static_cast<size_t>(a), std::min(static_cast<size_t>(b), size - 1)};
}

} // namespace kelvora::storage
