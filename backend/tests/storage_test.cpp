#include "storage/transfer.hpp"

#include <gtest/gtest.h>

using namespace kelvora::storage;

namespace {

const std::string* opt(const std::optional<std::string>& s) {
    return s ? &*s : nullptr;
}

} // namespace

TEST(StorageTransfer, CacheSettingIsANumberOrNoCache) {
    std::pair<std::string, std::string> cases[] = {
        {"3600", "max-age=3600"},
        {"max-age=60", "max-age=60"},
        {"no-cache", "no-cache"},
        {"", "no-cache"},
        {"max-age=", "no-cache"},
        {"-1", "no-cache"},
        {"12345678901", "no-cache"}, // more digits than any real setting
        {"3600\r\nSet-Cookie: a=b", "no-cache"},
        {"public, max-age=60", "no-cache"},
    };
    for (auto& [asked, served] : cases)
        EXPECT_EQ(cache_control_of(asked), served) << asked;
}

TEST(StorageTransfer, PagesDrawingsAndScriptsAreActive) {
    for (auto active :
         {"text/html", "Text/HTML; charset=utf-8", "image/svg+xml", "application/xml", "text/xml",
          "application/xhtml+xml", "application/atom+xml", "text/javascript", "application/x-javascript", "",
          " ; x", "image/png, text/html", "text/html\x0b", "\ttext/html"})
        EXPECT_TRUE(active_content(active)) << active;
    for (auto inert : {"image/jpeg", "application/pdf", "text/plain", "application/json", "image/png;"})
        EXPECT_FALSE(active_content(inert)) << inert;
}

TEST(StorageTransfer, UploadFromAFormOrTheRawBody) {
    const std::string form = "multipart/form-data; boundary=XyZ";
    std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"cacheControl\"\r\n\r\n3600\r\n"
                       "--XyZ\r\nContent-Disposition: form-data; name=\"\"; filename=\"blob\"\r\n"
                       "Content-Type: image/jpeg\r\n\r\nJPEG\r\n--XyZ--\r\n";
    std::string typed =
        "--XyZ\r\nContent-Disposition: form-data; name=\"contentType\"\r\n\r\ntext/a\x01"
        "b\r\n--XyZ\r\nContent-Disposition: form-data; name=\"f\"; filename=\"x\"\r\n\r\n1\r\n"
        "--XyZ--\r\n";
    std::string no_file =
        "--XyZ\r\nContent-Disposition: form-data; name=\"cacheControl\"\r\n\r\n1\r\n--XyZ--\r\n";
    struct Case {
        std::optional<std::string> type, cache;
        std::string body;
        std::optional<UploadError> error;
        std::string data = "", mime = "", cache_control = "";
    };
    Case cases[] = {
        {form, "max-age=9", body, {}, "JPEG", "image/jpeg", "max-age=3600"}, // the form's own setting wins
        {form, {}, typed, {}, "1", "text/a b", "no-cache"},
        {form, {}, no_file, UploadError::NoFile},
        {form, {}, "not a form", UploadError::Malformed},
        {"image/png", "60", "PNG", {}, "PNG", "image/png", "max-age=60"},
        {{}, "60\r\nX: y", "raw", {}, "raw", "application/octet-stream", "no-cache"},
        {"text/plain\r\nX-Evil: 1", {}, "t", {}, "t", "text/plain  X-Evil: 1", "no-cache"},
    };
    for (auto& c : cases) {
        auto got = read_upload(opt(c.type), opt(c.cache), c.body);
        if (c.error) {
            ASSERT_TRUE(std::holds_alternative<UploadError>(got)) << c.body;
            EXPECT_EQ(std::get<UploadError>(got), *c.error) << c.body;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<Upload>(got)) << c.body;
        auto& up = std::get<Upload>(got);
        EXPECT_EQ(up.data, c.data) << c.body;
        EXPECT_EQ(up.mime, c.mime) << c.body;
        EXPECT_EQ(up.cache_control, c.cache_control) << c.body;
    }
}

TEST(StorageTransfer, RangesOfADownload) {
    using K = ByteRange::Kind;
    struct Case {
        std::optional<std::string> header;
        size_t size;
        K kind;
        size_t from = 0, to = 0;
    };
    Case cases[] = {
        {{}, 10, K::Whole},
        {"items=0-1", 10, K::Whole},
        {"bytes=0-1", 0, K::Whole}, // nothing to cut from
        {"bytes=2-4", 10, K::Part, 2, 4},
        {"bytes=2-", 10, K::Part, 2, 9},
        {"bytes=5-99", 10, K::Part, 5, 9},
        {"bytes=-3", 10, K::Part, 7, 9},
        {"bytes=-30", 10, K::Part, 0, 9},
        {"bytes=-0", 10, K::Unsatisfiable},
        {"bytes=--3", 10, K::Unsatisfiable},
        {"bytes=-", 10, K::Unsatisfiable},
        {"bytes=4-2", 10, K::Unsatisfiable},
        {"bytes=10-", 10, K::Unsatisfiable},
        {"bytes=99999999999999999999999-", 10, K::Unsatisfiable},
        {"bytes=x", 10, K::Unsatisfiable},
    };
    for (auto& c : cases) {
        auto r = byte_range(opt(c.header), c.size);
        EXPECT_EQ(r.kind, c.kind) << c.header.value_or("(none)");
        if (c.kind != K::Part) continue;
        EXPECT_EQ(r.from, c.from) << *c.header;
        EXPECT_EQ(r.to, c.to) << *c.header;
    }
}
