#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace kelvora::auth {

// Larger claim sets are refused when signing (std::length_error) and tokens of their size when
// verifying: tokens travel in headers, and metadata copied into them is capped well below this.
constexpr size_t kMaxClaimsBytes = 32 * 1024;

std::string sign_hs256(const nlohmann::json& claims, const std::string& secret);

struct JwtError {
    enum class Kind { Malformed, BadSignature, Expired } kind;
    std::string message; // PostgREST's wording
};

// Checks the shape, the HS256 signature and `exp` (required) against `now` (unix seconds).
std::variant<nlohmann::json, JwtError> verify_hs256(const std::string& token, const std::string& secret,
                                                    long now);

// The audience of an API token: a user's token must name "authenticated" in `aud`; any other token
// may leave `aud` out, but not name someone else.
bool audience_allowed(const nlohmann::json& claims);

} // namespace kelvora::auth
