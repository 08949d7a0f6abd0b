#include "app/commands.hpp"
#include "app/paper.hpp"

#include <gtest/gtest.h>

using kelvora::app::Json;
using kelvora::app::Outcome;
using kelvora::app::Paper;
using kelvora::app::PendingPaper;

namespace {

Json papel(Json campos) {
    Json p = {{"largura", 72}, {"altura", 120}, {"topo", 2}, {"direita", 2}, {"baixo", 2}, {"esquerda", 2}};
    p.update(campos);
    return {{"papel", p}};
}

} // namespace

TEST(Paper, ReadsAPaperOrNothing) {
    const auto roll = kelvora::app::parse_paper(papel(Json::object()));
    ASSERT_TRUE(std::holds_alternative<std::optional<Paper>>(roll));
    EXPECT_EQ(std::get<std::optional<Paper>>(roll), (Paper{72, 120, 2, 2, 2, 2}));
    const auto none = kelvora::app::parse_paper(Json{{"papel", nullptr}});
    ASSERT_TRUE(std::holds_alternative<std::optional<Paper>>(none));
    EXPECT_FALSE(std::get<std::optional<Paper>>(none).has_value());
}

TEST(Paper, RefusesWhatNoPrinterCouldTake) {
    const Json cases[] = {
        Json::object(),
        Json{{"papel", "A4"}},
        papel({{"largura", 0}}),
        papel({{"altura", -30}}),
        papel({{"altura", 2001}}),
        papel({{"largura", "72"}}),
        papel({{"topo", -1}}),
        papel({{"baixo", 101}}),
        papel({{"esquerda", 40}, {"direita", 32}}),
        papel({{"topo", 60}, {"baixo", 60}}),
        Json{{"papel", {{"largura", 72}}}},
    };
    for (const auto& args : cases) {
        const auto parsed = kelvora::app::parse_paper(args);
        ASSERT_TRUE(std::holds_alternative<Outcome>(parsed)) << args.dump();
        EXPECT_NE(std::get<Outcome>(parsed).error.find("`papel`"), std::string::npos) << args.dump();
    }
}

TEST(Paper, TheCommandLeavesThePaperForOnePrint) {
    PendingPaper pending;
    const auto table = kelvora::app::host_commands(pending);
    EXPECT_TRUE(table.run("definir_papel", papel({{"largura", 50}, {"altura", 30}})).ok);
    EXPECT_EQ(pending.take(), (Paper{50, 30, 2, 2, 2, 2}));
    EXPECT_FALSE(pending.take().has_value());

    // A later document without a paper of its own must not print on the previous one.
    EXPECT_TRUE(table.run("definir_papel", papel(Json::object())).ok);
    EXPECT_TRUE(table.run("definir_papel", Json{{"papel", nullptr}}).ok);
    EXPECT_FALSE(pending.take().has_value());

    EXPECT_FALSE(table.run("definir_papel", papel({{"largura", -1}})).ok);
}
