#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// What sign-up, sign-in and the mailed-code endpoints read from a request body: pure, no I/O.
namespace kelvora::auth {

// The body as a JSON object (an empty body is {}); nullopt when it is not one.
std::optional<nlohmann::json> body_object(std::string_view body);

// A string field, or "" when absent or not a string.
std::string string_field(const nlohmann::json& j, const char* name);

// Trimmed of spaces, lower case: how e-mails are stored and compared.
std::string normalise_email(std::string e);

// A plausible address with nothing a mail header or a URL could misread.
bool valid_email(const std::string& e);

// Length in characters (UTF-8), not bytes: what a password minimum counts.
size_t characters(std::string_view text);

} // namespace kelvora::auth
