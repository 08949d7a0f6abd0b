// libFuzzer target: what the auth endpoints read. The input is a request body (sign-up, sign-in,
// PUT /user) read as they read it; it is also tried as a token, and as the claims of a token signed
// with the server's key, and written to the log and into a header.
#include "auth/input.hpp"
#include "auth/jwt.hpp"
#include "auth/metadata.hpp"
#include "checks.hpp"
#include "http/header_value.hpp"
#include "http/json_depth.hpp"
#include "log.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sodium.h>
#include <string>

using namespace kelvora;
using fuzz::require;
using nlohmann::json;

namespace {

const std::string kSecret = "fuzz-secret-with-at-least-32-characters";
constexpr long kNow = 1'800'000'000;

bool control(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

void check_log_and_header(std::string_view text) {
    std::string line = log::printable(text);
    size_t controls = 0;
    for (unsigned char c : text)
        controls += control(c);
    require(line.size() == text.size() + 3 * controls);
    for (unsigned char c : line)
        require(!control(c));
    std::string value = http::clean_header_value(text);
    require(value.size() == text.size());
    for (size_t i = 0; i < value.size(); ++i) {
        auto c = static_cast<unsigned char>(value[i]);
        require(c == '\t' || !control(c));
        require(control(static_cast<unsigned char>(text[i])) || c == static_cast<unsigned char>(text[i]));
    }
}

std::string base64url(std::string_view bytes) {
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(std::strlen(out.c_str()));
    return out;
}

// A token whose claims are `payload` exactly as given, signed with the key: only the server could
// make it, so everything after the signature check sees it.
std::string signed_token(std::string_view payload) {
    std::string text = base64url(R"({"alg":"HS256","typ":"JWT"})") + "." + base64url(payload);
    crypto_auth_hmacsha256_state st;
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(kSecret.data()), kSecret.size());
    crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    crypto_auth_hmacsha256_final(&st, mac);
    return text + "." + base64url(std::string_view(reinterpret_cast<const char*>(mac), sizeof mac));
}

// Whatever a token holds, an accepted one has a future expiry, and its claims can be judged and
// written out (they go to the database as text).
void check_verified(const std::string& token) {
    auto v = auth::verify_hs256(token, kSecret, kNow);
    if (auto* claims = std::get_if<json>(&v)) {
        require(claims->is_object() && (*claims)["exp"].is_number() && (*claims)["exp"].get<double>() > kNow);
        auth::audience_allowed(*claims);
        claims->dump();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return sodium_init() < 0 ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    check_log_and_header(input);
    check_verified(std::string(input));
    if (size <= auth::kMaxClaimsBytes) check_verified(signed_token(input));

    if (!http::json_depth_within(input)) return 0; // the router's 400
    auto body = auth::body_object(input);
    if (!body) return 0;
    body->dump(); // strict: parsed strings are valid UTF-8

    std::string email = auth::normalise_email(auth::string_field(*body, "email"));
    require(auth::normalise_email(email) == email);
    if (auth::valid_email(email)) {
        // Safe in a mail header, a log line and a URL's query.
        require(email.size() <= 255 && email.find('@') == email.rfind('@'));
        for (unsigned char c : email)
            require(c > ' ' && c != 0x7F && std::string_view("<>,;\"\\").find(c) == std::string_view::npos);
    } else {
        email = "alguem@exemplo.com";
    }
    std::string password = auth::string_field(*body, "password");
    size_t chars = auth::characters(password);
    require(chars <= password.size() && chars * 4 >= password.size());

    // Sign-up and PUT /user keep `data` when it fits; any user's token must sign, whatever their
    // metadata (rows older than the cap included).
    json meta = body->contains("data") && (*body)["data"].is_object() ? (*body)["data"] : json::object();
    json in_token = auth::metadata_for_token(meta);
    require(in_token == meta || in_token == json::object());
    require(auth::metadata_fits(in_token));
    json claims{{"aud", "authenticated"},
                {"exp", kNow + 3600},
                {"iat", kNow},
                {"sub", "00000000-0000-4000-8000-000000000001"},
                {"email", email},
                {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
                {"user_metadata", in_token},
                {"role", "authenticated"},
                {"session_id", "00000000-0000-4000-8000-000000000002"}};
    std::string token;
    try {
        token = auth::sign_hs256(claims, kSecret);
    } catch (const std::exception&) {
        require(false);
    }
    auto back = auth::verify_hs256(token, kSecret, kNow);
    require(std::holds_alternative<json>(back) && std::get<json>(back) == claims);
    require(auth::audience_allowed(claims));
    return 0;
}
