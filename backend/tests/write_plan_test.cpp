/*
 * Checks how a request body and its query parameters become insert, update and function-call
 * plans, without running any SQL. Each test parses the parameters through query(), except the
 * function-call cases, which hand them over raw, then plans against one shared schema and reads
 * the outcome through code_of(). An outcome holds either a plan or an error, so the error code is
 * compared first and the plan is unpacked only where success is expected. The insert and
 * function-call tests run tables of cases, and the body is put in the failure message to identify
 * the row.
 */
#include "rest/write_plan.hpp"
#include "schema_fixture.hpp"

#include <gtest/gtest.h>
#include <map>

using namespace kelvora;
using namespace kelvora::rest;

namespace {

// Built on the first call and shared by the tests as const, so a test that needs a different
// schema has to change a copy.
const SchemaCache& cache() {
    static const SchemaCache c = test::schema();
    return c;
}

// Throws instead of using an ASSERT macro, because those return void and cannot be used in a
// function that returns a value. A bad query in a test therefore fails that test with the parser's
// message.
Query query(Params params) {
    auto q = parse_query(params);
    if (auto* e = std::get_if<ParseError>(&q)) throw std::runtime_error(e->message);
    return std::get<Query>(q);
}

// An empty string means the plan succeeded, so one comparison covers both outcomes: "" for a plan,
// or a code such as "PGRST204" for a refusal.
template <class T> std::string code_of(const Planned<T>& p) {
    auto* e = std::get_if<api::ApiError>(&p);
    return e ? e->code : "";
}

} // namespace

TEST(InsertPlan, ColumnsDefaultsAndRefusals) {
    // A copy, since the loop below gives "status" a default that the shared cache must not pick
    // up. The planner receives this altered table next to the unaltered cache, so the expected
    // fill shows that defaults are read from the table argument.
    Table ordens = *cache().table("public", "ordens");
    for (auto& c : ordens.columns)
        if (c.name == "status") c.default_expr = "'aberta'::text";
    struct Case {
        std::string body;
        Params params;
        bool missing_default;
        std::string error;
        std::vector<std::string> columns;
        // Stays empty when missing_default is false, even if rows differ in their keys. In the
        // three-row case with it true, the second row lacks "status" and takes its default, while
        // the first and third lack "total", which has no default and takes NULL.
        std::map<std::string, std::string> fill; // what a row lacking the key takes
    };
    Case cases[] = {
        {R"({"status":"aberta","total":1})", {}, false, "", {"status", "total"}, {}},
        {R"([{"status":"a"},{"total":2}])", {}, false, "", {"status", "total"}, {}},
        {R"([{"status":"a"},{"total":2},{"status":"b"}])",
         {},
         true,
         "",
         {"status", "total"},
         {{"status", "'aberta'::text"}, {"total", "NULL"}}},
        // Every row has the key, or none has it: nothing to fill.
        {R"([{"status":"a"},{"status":null}])", {{"columns", "status,total"}}, true, "", {"status"}, {}},
        {R"([{},{}])", {}, true, "", {}, {}},
        {R"([{"status":"a","total":1}])", {{"columns", "status"}}, false, "", {"status"}, {}},
        {R"({"nao_existe":1})", {}, false, "PGRST204", {}, {}},
        {R"({"status":"a"})", {{"columns", "status,nao_existe"}}, false, "PGRST204", {}, {}},
        {R"({"status":"a"})", {{"on_conflict", "nao_existe"}}, false, "PGRST204", {}, {}},
        {R"({"status":"a"})", {{"select", "nao_existe"}}, false, "42703", {}, {}},
        {"nao é json", {}, false, "PGRST102", {}, {}},
        {"42", {}, false, "PGRST102", {}, {}},
        {"[1,2]", {}, false, "PGRST102", {}, {}},
        {std::string("{\"status\":\"a\"}\0{\"x", 18), {}, false, "PGRST102", {}, {}}, // nothing after a NUL
    };
    for (auto& c : cases) {
        Preferences pref;
        pref.missing_default = c.missing_default;
        auto p = plan_insert(cache(), ordens, query(c.params), pref, c.body);
        EXPECT_EQ(code_of(p), c.error) << c.body;
        // Refused cases hold no plan to inspect. If a case expected to succeed is refused,
        // std::get throws here and the remaining cases do not run.
        if (!c.error.empty()) continue;
        auto& plan = std::get<InsertPlan>(p);
        // Vectors compare in order, so this fixes the sequence of the columns as well as their
        // names.
        EXPECT_EQ(plan.batch.columns, c.columns) << c.body;
        EXPECT_EQ(plan.batch.fill, c.fill) << c.body;
    }
}

TEST(InsertPlan, KeepsTheBodyAsSentAndTheConflictMode) {
    const Table& ordens = *cache().table("public", "ordens");
    Preferences pref;
    pref.resolution = Preferences::Resolution::Merge;
    // Nineteen digits and more survive only as text: the body is bound, never re-serialised.
    std::string body = R"({"id":"a","total":123456789012345678901234567890.5})";
    auto p = plan_insert(cache(), ordens, query({{"on_conflict", "id"}}), pref, body);
    ASSERT_EQ(code_of(p), "");
    auto& plan = std::get<InsertPlan>(p);
    // A single object is wrapped in brackets, so the payload is an array here too, with the text
    // between the brackets unchanged byte for byte. Parsing "total" into a double and printing it
    // again would lose most of its thirty integer digits.
    EXPECT_EQ(plan.batch.payload, "[" + body + "]");
    EXPECT_EQ(plan.batch.resolution, InsertBatch::Resolution::Merge);
    EXPECT_EQ(*plan.batch.on_conflict, std::vector<std::string>{"id"});
}

TEST(UpdatePlan, ColumnsFromTheBody) {
    const Table& ordens = *cache().table("public", "ordens");
    auto ok = plan_update(cache(), ordens, query({{"id", "eq.1"}}), R"({"status":"pronto","total":9})");
    ASSERT_EQ(code_of(ok), "");
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // separate macro arguments.
    EXPECT_EQ(std::get<UpdatePlan>(ok).columns, (std::vector<std::string>{"status", "total"}));
    EXPECT_EQ(std::get<UpdatePlan>(ok).payload, R"({"status":"pronto","total":9})");
    // An empty object is accepted and gives a plan with no columns to set, not an error.
    EXPECT_TRUE(std::get<UpdatePlan>(plan_update(cache(), ordens, query({}), "{}")).columns.empty());
    EXPECT_EQ(code_of(plan_update(cache(), ordens, query({}), R"({"x":1})")), "PGRST204");
    // An update takes one object; an array is refused even when empty, unlike an insert, which
    // accepts arrays of objects.
    EXPECT_EQ(code_of(plan_update(cache(), ordens, query({}), "[]")), "PGRST102");
    // With columns, only they are written: a key outside them is ignored, one missing is NULL or DEFAULT.
    auto listed = query({{"columns", "status,total"}});
    std::string body = R"({"status":"pronto","cliente_id":"x"})";
    for (bool missing_default : {false, true}) {
        auto p = plan_update(cache(), ordens, listed, body, missing_default);
        ASSERT_EQ(code_of(p), "");
        auto& plan = std::get<UpdatePlan>(p);
        using V = std::vector<std::string>;
        // "total" is listed but absent from the body. Without missing_default it stays in columns,
        // giving {status, total} and no defaults; with it, "total" moves over, giving {status} and
        // {total}. A column is never in both lists.
        EXPECT_EQ(plan.columns, (missing_default ? V{"status"} : V{"status", "total"}));
        EXPECT_EQ(plan.defaults, (missing_default ? V{"total"} : V{}));
    }
    // Names in the columns parameter are checked against the table even when the body has no keys.
    EXPECT_EQ(code_of(plan_update(cache(), ordens, query({{"columns", "nao_existe"}}), "{}")), "PGRST204");
}

TEST(RpcPlan, ArgumentsFiltersAndRefusals) {
    struct Case {
        bool get;
        Params params;
        std::string body, name, error;
        std::vector<std::string> args;
        // Compared only for cases that succeed; in the refused ones these two values have no
        // effect.
        bool read_only, filtered;
    };
    Case cases[] = {
        // GET: parameter names are arguments, other keys filter the rows.
        {true, {{"p_texto", "tela"}, {"status", "eq.pronto"}}, "", "buscar", "", {"p_texto"}, true, true},
        {false,
         {{"select", "id"}},
         R"({"p_texto":"tela","p_limite":5})",
         "buscar",
         "",
         {"p_limite", "p_texto"},
         false,
         false},
        {false, {}, R"({"p_outro":1})", "buscar", "PGRST202", {}, false, false},
        {false, {}, "{}", "nao_existe", "PGRST202", {}, false, false},
        {false, {}, "[1]", "buscar", "PGRST102", {}, false, false},
        {false, {}, "{", "buscar", "PGRST102", {}, false, false},
        {true, {{"p_texto", "a"}, {"nao_existe", "eq.1"}}, "", "buscar", "42703", {}, true, true},
    };
    for (auto& c : cases) {
        auto p = plan_rpc(cache(), "public", c.name, c.get, c.params, c.body);
        EXPECT_EQ(code_of(p), c.error) << c.body;
        if (!c.error.empty()) continue;
        auto& plan = std::get<RpcPlan>(p);
        auto names = plan.arg_names;
        // Sorted so that the test does not depend on argument order: the POST case sends p_texto
        // before p_limite but expects p_limite first.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.args) << c.body;
        EXPECT_EQ(plan.read_only, c.read_only);
        // Fatal on purpose, because the next line dereferences result.
        ASSERT_TRUE(plan.result);
        // The GET case leaves one filter, from "status", since p_texto was taken as an argument.
        // The POST case has only "select", which does not count as a filter.
        EXPECT_EQ(plan.result->filters.size(), c.filtered ? 1u : 0u);
    }
    auto post = plan_rpc(cache(), "public", "buscar", false, {}, R"({"p_texto":"ç"})");
    EXPECT_EQ(std::get<RpcPlan>(post).args, R"({"p_texto":"ç"})");
}
