#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace kelvora::auth {

std::string sign_hs256(const nlohmann::json& claims, const std::string& secret);

struct JwtError {
    enum class Kind { Malformed, BadSignature, Expired } kind;
    std::string message; // PostgREST's wording
};

// Checks the shape, the HS256 signature and `exp` against `now` (unix seconds).
std::variant<nlohmann::json, JwtError> verify_hs256(const std::string& token, const std::string& secret,
                                                    long now);

} // namespace kelvora::auth
