#include "rest/media.hpp"

#include <gtest/gtest.h>

using namespace kelvora::rest;

TEST(Media, ChoosesTheFirstAcceptableTypeOrRefuses) {
    struct Case {
        std::string accept;
        bool ok, object, csv, stripped;
    };
    Case cases[] = {
        {"", true, false, false, false},
        {"application/json", true, false, false, false},
        {"*/*", true, false, false, false},
        {"application/vnd.pgrst.object+json", true, true, false, false},
        {"application/vnd.pgrst.object+json;nulls=stripped", true, true, false, true},
        {"application/vnd.pgrst.array+json; nulls=stripped", true, false, false, true},
        {"text/csv", true, false, true, false},
        {"image/png, text/csv", true, false, true, false},
        {"application/vnd.pgrst.plan+json", false, false, false, false},
        {"text/html", false, false, false, false},
    };
    for (auto& c : cases) {
        auto m = choose_media(c.accept);
        ASSERT_EQ(std::holds_alternative<Media>(m), c.ok) << c.accept;
        if (!c.ok) {
            EXPECT_EQ(std::get<kelvora::api::ApiError>(m).code, "PGRST107");
            EXPECT_EQ(std::get<kelvora::api::ApiError>(m).status, 406);
            continue;
        }
        auto& media = std::get<Media>(m);
        EXPECT_EQ(media.object, c.object) << c.accept;
        EXPECT_EQ(media.csv, c.csv) << c.accept;
        EXPECT_EQ(media.strip_nulls, c.stripped) << c.accept;
    }
}

TEST(Media, CsvAndStrippedNulls) {
    EXPECT_EQ(csv_of(R"([{"id":1,"nome":"Ana, \"A\"","obs":null},{"id":2,"nome":"B\nC","obs":{"x":1}}])"),
              "id,nome,obs\n1,\"Ana, \"\"A\"\"\",\n2,\"B\nC\",\"{\"\"x\"\":1}\"");
    EXPECT_EQ(csv_of("[]"), "");
    EXPECT_EQ(without_nulls(R"([{"a":null,"b":{"c":null,"d":1},"e":[null]}])"),
              R"([{"b":{"d":1},"e":[null]}])");
}
