#include "http/multipart.hpp"
#include "http/url.hpp"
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
    for (auto ok : {"a.jpg", "loja/ordem 1/foto á.jpg", "a/b/c..d", "...x"})
        EXPECT_TRUE(storage::valid_object_name(ok)) << ok;
    for (auto bad : {"", "/a", "a/", "a//b", "..", "a/../b", "./a", "a\nb", "a\\b", "\xff\xfe", "a\x7f"})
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
    EXPECT_EQ(p.applied, "return=representation, count=exact, missing=default, resolution=merge-duplicates");
    EXPECT_EQ(rest::parse_prefer("").ret, rest::Preferences::Return::Minimal);
}
