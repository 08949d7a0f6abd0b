// libFuzzer target: any query string goes through decoding, the grammar, planning against a small
// schema cache and SQL building. Crashes, sanitizer reports and unbound values are findings.
#include "api/error.hpp"
#include "checks.hpp"
#include "http/url.hpp"
#include "rest/grammar.hpp"
#include "rest/plan.hpp"
#include "rest/sql.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace kelvora;

namespace {

// Built on the first call and shared by every later input, so an iteration pays only for parsing,
// planning and building. It is const because a change made by one input would make the next result
// depend on run order.
const rest::SchemaCache& cache() {
    static const rest::SchemaCache c = [] {
        rest::SchemaCache s;
        s.schemas = {"public"};
        auto table = [&](std::string name, std::vector<std::string> cols) {
            rest::Table t{"public", name, {}, {"id"}};
            for (auto& col : cols)
                t.columns.push_back({col, "text"});
            s.tables.emplace("public." + name, t);
        };
        table("ordens", {"id", "status", "cliente_id", "tecnico_id", "ordem_origem_id", "total"});
        table("clientes", {"id", "nome"});
        table("usuarios", {"id", "nome"});
        table("ordem_itens", {"id", "ordem_id", "descricao"});
        // The keys give the planner different relationships to resolve from ordens: to clientes
        // and usuarios through its own columns, to ordem_itens through a key on the other side,
        // and to itself through ordem_origem_id.
        s.foreign_keys = {
            {"ordens_cliente_id_fkey", "public", "ordens", {"cliente_id"}, "public", "clientes", {"id"}},
            {"ordens_tecnico_id_fkey", "public", "ordens", {"tecnico_id"}, "public", "usuarios", {"id"}},
            {"ordens_ordem_origem_id_fkey",
             "public",
             "ordens",
             {"ordem_origem_id"},
             "public",
             "ordens",
             {"id"}},
            {"ordem_itens_ordem_id_fkey", "public", "ordem_itens", {"ordem_id"}, "public", "ordens", {"id"}}};
        return s;
    }();
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto params = http::parse_query(input);
    // Input refused by the decoder or the grammar is a normal outcome, so the run ends without a
    // finding.
    if (!params) return 0;
    auto parsed = rest::parse_query(*params);
    if (!std::holds_alternative<rest::Query>(parsed)) return 0;
    auto& q = std::get<rest::Query>(parsed);
    // An ApiException is the planner's or builder's way to refuse a query and is ignored. Any
    // other exception leaves the function and counts as a crash.
    try {
        auto plan = rest::plan_read(cache(), *cache().table("public", "ordens"), q);
        auto sql = rest::read_sql(plan, rest::Shape::Array, true);
        fuzz::check_sql_text(sql.text);
    } catch (const api::ApiException&) {
    }
    return 0;
}
