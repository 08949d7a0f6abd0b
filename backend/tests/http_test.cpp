#include "http/header_value.hpp"
#include "http/json_depth.hpp"
#include "http/multipart.hpp"
#include "http/url.hpp"
#include "log.hpp"
#include "rest/prefer.hpp"
#include "storage/object_name.hpp"

#include <gtest/gtest.h>

using namespace kelvora;

TEST(Url, DecodesQueryStringsAsUrlSearchParamsWrites) {
    auto q = http::parse_query("descricao=ilike.%25tela+quebrada%25&a=%2B1&&flag&status=in.(%22a%2Cb%22)");
    ASSERT_TRUE(q);
    ASSERT_EQ(q->size(), 4u);
    EXPECT_EQ((*q)[0].second, "ilike.%tela quebrada%");
    EXPECT_EQ((*q)[1].second, "+1");
    EXPECT_EQ((*q)[2], (std::pair<std::string, std::string>{"flag", ""}));
    EXPECT_EQ((*q)[3].second, "in.(\"a,b\")");
    EXPECT_FALSE(http::parse_query("a=%zz"));
    EXPECT_FALSE(http::parse_query("a=%2"));
    EXPECT_EQ(*http::percent_decode("foto%201+2.jpg", false), "foto 1+2.jpg");
    EXPECT_EQ(http::percent_encode("foto á/1.jpg", true), "foto%20%C3%A1/1.jpg");
}

TEST(Multipart, FindsSupabaseJsFilePart) {
    std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"cacheControl\"\r\n\r\n3600\r\n"
                       "--XyZ\r\nContent-Disposition: form-data; name=\"\"; "
                       "filename=\"blob\"\r\nContent-Type: image/jpeg\r\n\r\n\x01\x02\r\n--X\r\n"
                       "--XyZ--\r\n";
    auto parts = http::parse_multipart("multipart/form-data; boundary=XyZ", body);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 2u);
    EXPECT_EQ((*parts)[0].name, "cacheControl");
    EXPECT_EQ((*parts)[0].data, "3600");
    EXPECT_EQ((*parts)[1].filename, "blob");
    EXPECT_EQ((*parts)[1].content_type, "image/jpeg");
    EXPECT_EQ((*parts)[1].data, "\x01\x02\r\n--X");
    for (auto bad : {"", "--XyZ\r\nno headers", "--XyZ\r\nContent-Type: a\r\n\r\nx\r\n--XyZ--",
                     "--XyZ\r\nContent-Disposition: form-data\r\n\r\nnever closed"})
        EXPECT_FALSE(http::parse_multipart("multipart/form-data; boundary=\"XyZ\"", bad)) << bad;
    EXPECT_FALSE(http::parse_multipart("application/json", body));
}

TEST(ObjectName, OnlySafeNamesPass) {
    for (auto ok :
         {"a.jpg", "loja/ordem 1/foto á.jpg", "a/b/c..d", "...x", "\xf0\x9f\x93\xb7.jpg", "\xf4\x8f\xbf\xbf"})
        EXPECT_TRUE(storage::valid_object_name(ok)) << ok;
    // PostgreSQL refuses lone surrogates, code points above U+10FFFF and overlong forms: those are
    // bad names here, not database errors.
    for (auto bad : {"", "/a", "a/", "a//b", "..", "a/../b", "./a", "a\nb", "a\\b", "\xff\xfe", "a\x7f",
                     "a\xed\xa0\x80.jpg", "a\xf4\x90\x80\x80", "a\xf5\x80\x80\x80", "a\xc0\xaf",
                     "a\xe0\x80\xaf", "a\xf0\x80\x80\xaf", "a\xe2\x82", "a\xc3"})
        EXPECT_FALSE(storage::valid_object_name(bad)) << bad;
    EXPECT_FALSE(storage::valid_object_name(std::string(1025, 'a')));
    EXPECT_TRUE(storage::valid_bucket_id("ordem-fotos"));
    for (auto bad : {"", "..", "a/b", "a b"})
        EXPECT_FALSE(storage::valid_bucket_id(bad)) << bad;
}

TEST(Prefer, ReadsEveryPreferenceInOneHeader) {
    auto p = rest::parse_prefer(
        "return=representation, count=exact,missing=default, resolution=merge-duplicates, tx=rollback");
    EXPECT_EQ(p.ret, rest::Preferences::Return::Representation);
    EXPECT_TRUE(p.count_exact);
    EXPECT_TRUE(p.missing_default);
    EXPECT_EQ(p.resolution, rest::Preferences::Resolution::Merge);
    EXPECT_EQ(p.tx, rest::Preferences::Tx::Rollback);
    EXPECT_EQ(
        p.applied,
        "return=representation, count=exact, missing=default, resolution=merge-duplicates, tx=rollback");
    EXPECT_EQ(rest::parse_prefer("").ret, rest::Preferences::Return::Minimal);
    auto strict = rest::parse_prefer("handling=strict, max-affected=5, timezone=x, max-affected=-1");
    EXPECT_TRUE(strict.strict);
    EXPECT_EQ(strict.max_affected, 5);
    EXPECT_EQ(strict.invalid, (std::vector<std::string>{"timezone=x", "max-affected=-1"}));
}

TEST(JsonDepth, BoundsNestingWithoutRecursion) {
    struct Case {
        std::string text;
        size_t max;
        bool within;
    };
    std::string deep(70000, '[');
    Case cases[] = {
        {"", 2, true},
        {"{\"a\":[1,{\"b\":2}]}", 3, true},
        {"{\"a\":[1,{\"b\":2}]}", 2, false},
        {"[[[]]]", 3, true},
        {"[[[[]]]]", 3, false},
        {"[[],[],[],[]]", 2, true},        // siblings do not add up
        {"{\"a\":\"[[[[[[\"}", 1, true},   // brackets inside strings do not count
        {"{\"a\":\"\\\"[[[[\"}", 1, true}, // nor after an escaped quote
        {"]]]]][[", 2, true},              // stray closers do not buy depth
        {"]]]]][[[", 2, false},
        {deep, 64, false}, // the 150 KB body that used to overflow the stack
        {std::string(64, '[') + std::string(64, ']'), 64, true},
    };
    for (auto& c : cases)
        EXPECT_EQ(http::json_depth_within(c.text, c.max), c.within) << c.text.substr(0, 40);
}

TEST(HeaderValue, NoLineBreakOrControlCharacterSurvives) {
    EXPECT_EQ(http::clean_header_value("max-age=3600\r\nSet-Cookie: a=b\r\n\r\n<html>"),
              "max-age=3600  Set-Cookie: a=b    <html>");
    EXPECT_EQ(http::clean_header_value(std::string("a\0b\x7f\tc", 6)), "a b \tc");
    EXPECT_EQ(http::clean_header_value("attachment; filename=fo%C3%A1.jpg"),
              "attachment; filename=fo%C3%A1.jpg");
}

TEST(Log, ControlCharactersCannotForgeALine) {
    EXPECT_EQ(log::printable("GET /rest/v1/x?a\n2026-01-01T00:00:00Z POST /auth 200"),
              "GET /rest/v1/x?a\\x0a2026-01-01T00:00:00Z POST /auth 200");
    EXPECT_EQ(log::printable("\r\x1b[2J\x7f"), "\\x0d\\x1b[2J\\x7f");
    EXPECT_EQ(log::printable("ção"), "ção");
}
