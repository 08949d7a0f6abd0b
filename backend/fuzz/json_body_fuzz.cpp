// libFuzzer target: JSON request bodies as REST takes them. The depth bound first (as the router
// does), then insert, update or RPC planning against a small schema cache and the SQL builders.
// Input: one byte of choices, the query string up to the first newline, then the body.
#include "../tests/schema_fixture.hpp"
#include "checks.hpp"
#include "http/json_depth.hpp"
#include "http/url.hpp"
#include "rest/write_plan.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace kelvora;
using fuzz::require;
using nlohmann::json;

namespace {

const rest::SchemaCache& cache() {
    static const rest::SchemaCache c = [] {
        rest::SchemaCache s = rest::test::schema();
        auto add = [&](std::string name, std::vector<rest::FunctionParam> params, std::string returns,
                       bool read_only, bool returns_void = false) {
            rest::Function f;
            f.schema = "public";
            f.name = name;
            f.params = std::move(params);
            f.return_type = std::move(returns);
            f.read_only = read_only;
            f.returns_void = returns_void;
            s.functions.emplace("public." + name, f);
        };
        add("registrar_venda", {{"p_ordem", "uuid", false}, {"p_valor", "integer", false}}, "bigint", false);
        // Overloads: the argument names pick one.
        add("criar_ordem", {{"p_cliente", "uuid", false}}, "uuid", false);
        add("criar_ordem", {{"p_cliente", "uuid", false}, {"p_descricao", "text", true}}, "uuid", false);
        add("limpar", {}, "void", true, true);
        return s;
    }();
    return c;
}

const char* const kFunctions[] = {"buscar", "registrar_venda", "criar_ordem", "limpar"};

// What PostgreSQL receives as JSON must be JSON, no deeper than the bound (plus the array an
// insert of one object is wrapped in), and no parameter may hold a NUL (libpq would cut it there).
void check_payload(const std::string& payload) {
    auto depth = fuzz::json_depth(payload);
    require(depth && *depth <= http::kMaxJsonDepth + 1);
}

void check_sql(const rest::Sql& sql) {
    fuzz::check_sql_text(sql.text);
    for (auto& p : sql.params)
        require(!p || p->find('\0') == std::string::npos);
}

template <class T> const T* ok(const rest::Planned<T>& p) {
    if (auto* e = std::get_if<api::ApiError>(&p)) {
        require(json::accept(e->body()));
        return nullptr;
    }
    return &std::get<T>(p);
}

// Plans the write or call the choice byte names and builds its SQL.
void plan(uint8_t choice, const rest::Params& params, const std::string& body) {
    rest::Preferences pref;
    pref.missing_default = choice & 0x04;
    pref.resolution = static_cast<rest::Preferences::Resolution>((choice >> 3) % 3);
    rest::WriteOptions opts{(choice & 0x20) != 0, choice & 0x40 ? rest::Shape::Object : rest::Shape::Array};
    const rest::Table& ordens = *cache().table("public", "ordens");
    int what = choice & 0x03;
    if (what >= 2) {
        bool get = what == 3;
        const char* name = kFunctions[(choice >> 5) % 4];
        auto p = rest::plan_rpc(cache(), "public", name, get, params, get ? std::string() : body);
        if (auto* plan = ok(p)) {
            check_payload(plan->args);
            check_sql(rest::rpc_sql(*plan->function, plan->arg_names, plan->args,
                                    plan->result ? &*plan->result : nullptr, opts.shape, choice & 0x80));
        }
        return;
    }
    auto q = rest::parse_query(params);
    if (!std::holds_alternative<rest::Query>(q)) return;
    auto& query = std::get<rest::Query>(q);
    if (what == 0) {
        auto p = rest::plan_insert(cache(), ordens, query, pref, body);
        if (auto* plan = ok(p)) {
            check_payload(plan->batch.payload);
            check_sql(rest::insert_sql(plan->returning, plan->batch, opts));
        }
    } else {
        auto p = rest::plan_update(cache(), ordens, query, body, pref.missing_default);
        if (auto* plan = ok(p)) {
            check_payload(plan->payload);
            if (!plan->columns.empty() || !plan->defaults.empty())
                check_sql(
                    rest::update_sql(plan->returning, plan->columns, plan->payload, opts, plan->defaults));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view rest_of(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto newline = rest_of.find('\n');
    std::string_view qs = newline == std::string_view::npos ? std::string_view() : rest_of.substr(0, newline);
    std::string body(newline == std::string_view::npos ? rest_of : rest_of.substr(newline + 1));

    // The flat scan and the parser agree on the depth of every body the parser takes.
    bool within = http::json_depth_within(body);
    auto depth = fuzz::json_depth(body);
    if (depth) require(within == (*depth <= http::kMaxJsonDepth));
    if (!within) return 0; // 400 before anything recursive runs

    if (depth) {
        // Parsed bodies hold valid UTF-8 (a strict dump never throws) and survive a round trip.
        json j = json::parse(body);
        std::string once = j.dump();
        require(json::parse(once).dump() == once);
    }

    auto params = http::parse_query(qs);
    if (!params) return 0;
    try {
        plan(data[0], *params, body);
    } catch (const api::ApiException& e) {
        require(json::accept(e.error.body()));
    }
    return 0;
}
