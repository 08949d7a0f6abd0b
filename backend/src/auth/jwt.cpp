#include "auth/jwt.hpp"

#include <cstdlib>
#include <jwt.h>
#include <memory>
#include <stdexcept>
#include <string.h>

namespace kelvora::auth {

namespace {
using JwtPtr = std::unique_ptr<jwt_t, void (*)(jwt_t*)>;
}

std::string sign_hs256(const nlohmann::json& claims, const std::string& secret) {
    jwt_t* raw = nullptr;
    if (jwt_new(&raw) != 0) throw std::runtime_error("jwt_new failed");
    JwtPtr jwt(raw, &jwt_free);
    std::string text_claims = claims.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // libjwt encodes on the stack: a caller-sized claim set must never reach it.
    if (text_claims.size() > kMaxClaimsBytes) throw std::length_error("JWT claims are too large to sign");
    if (jwt_add_grants_json(jwt.get(), text_claims.c_str()) != 0) throw std::runtime_error("bad JWT claims");
    if (jwt_set_alg(jwt.get(), JWT_ALG_HS256, reinterpret_cast<const unsigned char*>(secret.data()),
                    static_cast<int>(secret.size())) != 0)
        throw std::runtime_error("jwt_set_alg failed");
    char* text = jwt_encode_str(jwt.get());
    if (!text) throw std::runtime_error("jwt_encode_str failed");
    std::string out(text);
    std::free(text);
    return out;
}

std::variant<nlohmann::json, JwtError> verify_hs256(const std::string& token, const std::string& secret,
                                                    long now) {
    if (token.size() > 4 * kMaxClaimsBytes / 3 + 1024)
        return JwtError{JwtError::Kind::Malformed, "JWT is too large"};
    size_t dots = 0;
    for (char c : token)
        dots += c == '.';
    if (dots != 2)
        return JwtError{JwtError::Kind::Malformed,
                        "Expected 3 parts in JWT; got " + std::to_string(dots + 1)};
    jwt_t* raw = nullptr;
    int rc = jwt_decode(&raw, token.c_str(), reinterpret_cast<const unsigned char*>(secret.data()),
                        static_cast<int>(secret.size()));
    JwtPtr jwt(raw, &jwt_free);
    if (rc != 0 || !raw || jwt_get_alg(raw) != JWT_ALG_HS256)
        return JwtError{JwtError::Kind::BadSignature, "JWSError JWSInvalidSignature"};
    char* grants = jwt_get_grants_json(raw, nullptr);
    if (!grants) return JwtError{JwtError::Kind::Malformed, "JWT claims are not a JSON object"};
    auto claims = nlohmann::json::parse(grants, nullptr, false);
    std::free(grants);
    if (!claims.is_object()) return JwtError{JwtError::Kind::Malformed, "JWT claims are not a JSON object"};
    // A token without an expiry would be valid forever.
    if (!claims.contains("exp") || !claims["exp"].is_number())
        return JwtError{JwtError::Kind::Malformed, "JWT has no valid exp claim"};
    if (claims["exp"].get<double>() <= static_cast<double>(now))
        return JwtError{JwtError::Kind::Expired, "JWT expired"};
    return claims;
}

bool audience_allowed(const nlohmann::json& claims) {
    auto names = [&](const std::string& want) {
        auto it = claims.find("aud");
        if (it == claims.end()) return false;
        if (it->is_string()) return *it == want;
        if (it->is_array())
            for (auto& a : *it)
                if (a.is_string() && a == want) return true;
        return false;
    };
    bool authenticated = claims.value("role", nlohmann::json()) == "authenticated";
    if (authenticated || claims.contains("aud")) return names("authenticated");
    return true;
}

} // namespace kelvora::auth
