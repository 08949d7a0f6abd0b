#include "auth/jwt.hpp"
#include "auth/metadata.hpp"
#include "auth/password.hpp"
#include "auth/rate_limit.hpp"
#include "auth/refresh_rule.hpp"
#include "auth/signin_throttle.hpp"
#include "mail/mailer.hpp"

#include <gtest/gtest.h>
#include <sodium.h>

using namespace kelvora;

TEST(Jwt, SignsAndVerifiesHs256) {
    const std::string secret = "0123456789abcdef0123456789abcdef";
    auto token = auth::sign_hs256({{"sub", "u"}, {"role", "authenticated"}, {"exp", 2000}}, secret);
    auto ok = auth::verify_hs256(token, secret, 1000);
    ASSERT_TRUE(std::holds_alternative<nlohmann::json>(ok));
    EXPECT_EQ(std::get<nlohmann::json>(ok)["sub"], "u");
    auto kind = [&](const std::string& t, const std::string& s, long now) {
        auto r = auth::verify_hs256(t, s, now);
        return std::holds_alternative<auth::JwtError>(r) ? std::get<auth::JwtError>(r).kind
                                                         : auth::JwtError::Kind{};
    };
    EXPECT_EQ(kind(token, secret, 2000), auth::JwtError::Kind::Expired);
    EXPECT_EQ(kind(token, secret + "x", 1000), auth::JwtError::Kind::BadSignature);
    EXPECT_EQ(kind("sb_publishable_x", secret, 1000), auth::JwtError::Kind::Malformed);
    // alg "none" with the payload of a valid token never passes.
    auto dot = token.find('.');
    std::string none =
        "eyJhbGciOiJub25lIiwidHlwIjoiSldUIn0" + token.substr(dot, token.rfind('.') - dot) + ".";
    EXPECT_EQ(kind(none, secret, 1000), auth::JwtError::Kind::BadSignature);
}

TEST(Password, HashesWithArgon2idAndVerifies) {
    ASSERT_GE(sodium_init(), 0);
    auto h = auth::hash_password("senha-forte-1");
    EXPECT_EQ(h.rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(auth::verify_password(h, "senha-forte-1"));
    EXPECT_FALSE(auth::verify_password(h, "senha-forte-2"));
    EXPECT_FALSE(auth::verify_password("", "x"));
    EXPECT_EQ(auth::random_digits(6).size(), 6u);
    EXPECT_NE(auth::random_token(32), auth::random_token(32));
    EXPECT_EQ(auth::sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(RateLimiter, CountsPerKeyAndWindow) {
    auth::RateLimiter l;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(l.allow("a", 3, std::chrono::seconds(60)));
    EXPECT_FALSE(l.allow("a", 3, std::chrono::seconds(60)));
    EXPECT_TRUE(l.allow("b", 3, std::chrono::seconds(60)));
    EXPECT_TRUE(l.allow("c", 1, std::chrono::seconds(0)));
    EXPECT_TRUE(l.allow("c", 1, std::chrono::seconds(0)));
}

TEST(Mail, RendersHeadersWithoutInjection) {
    auto m = mail::render_message({"a@b.com\r\nBcc: x@y.z", "Código", "linha 1\nlinha 2"}, "K <k@l>", "id@k",
                                  "Tue, 1 Dec 2026");
    EXPECT_NE(m.find("To: a@b.com  Bcc: x@y.z\r\n"), std::string::npos);
    EXPECT_NE(m.find("Subject: =?UTF-8?B?"), std::string::npos);
    EXPECT_NE(m.find("\r\n\r\nlinha 1\r\nlinha 2\r\n"), std::string::npos);
}

TEST(Jwt, RequiresExpiryBoundsSizeAndChecksAudience) {
    const std::string secret = "0123456789abcdef0123456789abcdef";
    auto error_of = [&](const nlohmann::json& claims) -> std::string {
        auto r = auth::verify_hs256(auth::sign_hs256(claims, secret), secret, 1000);
        return std::holds_alternative<auth::JwtError>(r) ? std::get<auth::JwtError>(r).message : "";
    };
    EXPECT_EQ(error_of({{"sub", "u"}, {"role", "authenticated"}}), "JWT has no valid exp claim");
    EXPECT_EQ(error_of({{"sub", "u"}, {"exp", "2000"}}), "JWT has no valid exp claim");
    EXPECT_EQ(error_of({{"sub", "u"}, {"exp", 2000}}), "");

    // Signing a caller-sized claim set fails as an error, never inside the JWT library.
    nlohmann::json huge{{"exp", 2000}, {"user_metadata", {{"x", std::string(8 * 1024 * 1024, 'a')}}}};
    EXPECT_THROW(auth::sign_hs256(huge, secret), std::length_error);
    auto big = auth::verify_hs256(std::string(200 * 1024, 'a') + ".b.c", secret, 1000);
    ASSERT_TRUE(std::holds_alternative<auth::JwtError>(big));

    struct Case {
        nlohmann::json claims;
        bool allowed;
    };
    Case cases[] = {
        {{{"role", "authenticated"}, {"aud", "authenticated"}}, true},
        {{{"role", "authenticated"}, {"aud", {"x", "authenticated"}}}, true},
        {{{"role", "authenticated"}}, false}, // a user's token names its audience
        {{{"role", "authenticated"}, {"aud", "outro-projeto"}}, false},
        {{{"role", "anon"}}, true},
        {{{"role", "anon"}, {"aud", "outro-projeto"}}, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(auth::audience_allowed(c.claims), c.allowed) << c.claims.dump();
}

TEST(Metadata, CapsWhatASignUpStoresAndWhatATokenCarries) {
    nlohmann::json small{{"nome", "Ana"}};
    nlohmann::json large{{"x", std::string(auth::kMaxUserMetadataBytes, 'a')}};
    EXPECT_TRUE(auth::metadata_fits(small));
    EXPECT_FALSE(auth::metadata_fits(large));
    EXPECT_EQ(auth::metadata_for_token(small), small);
    // A row stored before the cap still signs in: its token simply carries no metadata.
    EXPECT_EQ(auth::metadata_for_token(large), nlohmann::json::object());
    // Nor can a row holding what the JWT library refuses stop its owner from signing in.
    const std::string secret = "0123456789abcdef0123456789abcdef";
    for (auto text : {R"({"n":18446744073709551615})", R"({"a":[{"s":"x\u0000"}]})", R"({"k\u0000":1})"}) {
        auto row = nlohmann::json::parse(text);
        EXPECT_EQ(auth::metadata_for_token(row), nlohmann::json::object()) << text;
        EXPECT_NO_THROW(
            auth::sign_hs256({{"exp", 2000}, {"user_metadata", auth::metadata_for_token(row)}}, secret));
    }
    nlohmann::json edge =
        nlohmann::json::parse(R"({"n":9223372036854775807,"m":-9223372036854775808,"s":"ção"})");
    EXPECT_EQ(auth::metadata_for_token(edge), edge);
    EXPECT_NO_THROW(auth::sign_hs256({{"exp", 2000}, {"user_metadata", edge}}, secret));
}

TEST(RefreshRule, ARevokedTokenWorksOnlyInsideTheReuseWindow) {
    using auth::Refresh;
    struct Case {
        bool revoked, within_window, has_active;
        Refresh expected;
    };
    Case cases[] = {
        {false, false, true, Refresh::Rotate},
        {true, true, true, Refresh::ReplaceActive}, // concurrent refresh, or a lost answer
        {true, false, true, Refresh::RevokeFamily}, // even the active token's parent, once the window is over
        {true, true, false, Refresh::RevokeFamily}, // the family was revoked already
    };
    for (auto& c : cases)
        EXPECT_EQ(auth::refresh_rule(c.revoked, c.within_window, c.has_active), c.expected);
}

TEST(SignInThrottle, SlowsAnEmailAndRefusesOnlyTheGuessingAddress) {
    using namespace std::chrono_literals;
    auth::SignInThrottle t({300s, 3, 2, 250ms, 1000ms});
    auto now = auth::SignInThrottle::Clock::now();
    const std::string dono = "dono@loja.com";
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(t.refused(dono, "10.0.0.9", now));
        t.failed(dono, "10.0.0.9", now);
    }
    EXPECT_TRUE(t.refused(dono, "10.0.0.9", now));   // the guessing address is stopped...
    EXPECT_FALSE(t.refused(dono, "127.0.0.1", now)); // ...the owner's is not
    EXPECT_EQ(t.delay(dono, now), 250ms);            // three failures, two free: one step
    t.failed(dono, "10.0.0.8", now);
    EXPECT_EQ(t.delay(dono, now), 500ms);
    for (int i = 0; i < 10; ++i)
        t.failed(dono, "10.0.0.7", now);
    EXPECT_EQ(t.delay(dono, now), 1000ms); // the ceiling
    EXPECT_EQ(t.delay("outra@loja.com", now), 0ms);
    EXPECT_FALSE(t.refused(dono, "10.0.0.9", now + 301s)); // the window passed
    EXPECT_EQ(t.delay(dono, now + 301s), 0ms);
    t.succeeded(dono, "127.0.0.1");
    EXPECT_EQ(t.delay(dono, now), 0ms);
}
