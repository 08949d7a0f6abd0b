#include "db/quote.hpp"

#include <gtest/gtest.h>

using kelvora::db::quote_ident;

TEST(QuoteIdent, QuotesAndDoublesEmbeddedQuotes) {
    const std::pair<const char*, const char*> cases[] = {
        {"ordens", "\"ordens\""},
        {"a\"b", "\"a\"\"b\""},
        {"x; drop table t", "\"x; drop table t\""},
        {"", "\"\""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(quote_ident(in), out) << in;
}
