#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora::http {

struct Part {
    std::string name; // form field name ("" for supabase-js's file part)
    std::optional<std::string> filename;
    std::string content_type; // as sent, "" when absent
    std::string_view data;    // points into the body
};

// multipart/form-data; nullopt when the body does not follow the boundary framing.
std::optional<std::vector<Part>> parse_multipart(std::string_view content_type, std::string_view body);

} // namespace kelvora::http
