#include "auth/jwt.hpp"
#include "auth/password.hpp"
#include "auth/rate_limit.hpp"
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
