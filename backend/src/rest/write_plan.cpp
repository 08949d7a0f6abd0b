#include "rest/write_plan.hpp"

#include <nlohmann/json.hpp>
#include <set>

namespace kelvora::rest {

using api::ApiError;
using nlohmann::json;

namespace {

ApiError invalid_json() {
    return {400, "PGRST102", "Empty or invalid json"};
}

std::optional<ApiError> unknown_column(const Table& t, const std::string& c) {
    if (t.column(c)) return std::nullopt;
    return ApiError{400, "PGRST204",
                    "Could not find the '" + c + "' column of '" + t.name + "' in the schema cache"};
}

std::optional<json> parse(const std::string& body) {
    // The parser stops at a NUL byte, and so would libpq binding the body: JSON text has none.
    if (body.find('\0') != std::string::npos) return std::nullopt;
    auto j = json::parse(body, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

// The stages below throw api::ApiException; here they become values.
template <class F> auto caught(F&& f) -> Planned<decltype(f())> {
    try {
        return f();
    } catch (const api::ApiException& e) {
        return e.error;
    }
}

} // namespace

Planned<InsertPlan> plan_insert(const SchemaCache& cache, const Table& t, const Query& q,
                                const Preferences& pref, const std::string& text) {
    auto body = parse(text);
    if (!body) return invalid_json();
    bool one_row = body->is_object();
    if (one_row) *body = json::array({*body});
    if (!body->is_array()) return invalid_json();
    for (auto& row : *body)
        if (!row.is_object()) return invalid_json();
    std::vector<std::string> columns;
    if (q.columns) {
        columns = *q.columns;
    } else {
        std::set<std::string> seen;
        for (auto& row : *body)
            for (auto& [k, v] : row.items())
                if (seen.insert(k).second) columns.push_back(k);
    }
    for (auto& c : columns)
        if (auto e = unknown_column(t, c)) return *e;
    InsertPlan plan;
    if (pref.missing_default) {
        // A key a row lacks takes the column default; a column no row has is left to its default.
        std::vector<std::string> present;
        for (auto& c : columns) {
            size_t having = 0;
            for (auto& row : *body)
                having += row.contains(c);
            if (!having) continue;
            present.push_back(c);
            if (having < body->size()) {
                auto& d = t.column(c)->default_expr;
                plan.batch.fill[c] = d.empty() ? "NULL" : d;
            }
        }
        columns = std::move(present);
    }
    plan.batch.columns = std::move(columns);
    // The body as sent: re-serialising could only lose digits of large numbers.
    plan.batch.payload = one_row ? "[" + text + "]" : text;
    plan.batch.on_conflict = q.on_conflict;
    if (plan.batch.on_conflict)
        for (auto& c : *plan.batch.on_conflict)
            if (auto e = unknown_column(t, c)) return *e;
    using R = Preferences::Resolution;
    plan.batch.resolution = pref.resolution == R::Merge    ? InsertBatch::Resolution::Merge
                            : pref.resolution == R::Ignore ? InsertBatch::Resolution::Ignore
                                                           : InsertBatch::Resolution::Error;
    auto returning = caught([&] { return plan_read(cache, t, q); });
    if (auto* e = std::get_if<ApiError>(&returning)) return *e;
    plan.returning = std::move(std::get<ReadPlan>(returning));
    return plan;
}

Planned<UpdatePlan> plan_update(const SchemaCache& cache, const Table& t, const Query& q,
                                const std::string& text, bool missing_default) {
    auto body = parse(text);
    if (!body || !body->is_object()) return invalid_json();
    UpdatePlan plan;
    if (q.columns) {
        // Only the listed keys are written; one the body lacks is NULL, or its default with missing=default.
        for (auto& c : *q.columns) {
            if (auto e = unknown_column(t, c)) return *e;
            (body->contains(c) || !missing_default ? plan.columns : plan.defaults).push_back(c);
        }
    } else {
        for (auto& [k, v] : body->items()) {
            if (auto e = unknown_column(t, k)) return *e;
            plan.columns.push_back(k);
        }
    }
    plan.payload = text;
    auto returning = caught([&] { return plan_read(cache, t, q); });
    if (auto* e = std::get_if<ApiError>(&returning)) return *e;
    plan.returning = std::move(std::get<ReadPlan>(returning));
    return plan;
}

namespace {

// The overload that takes the whole body: a single JSON parameter, unnamed, or of any name with
// Prefer params=single-object.
const Function* whole_body_function(const SchemaCache& cache, const std::string& schema,
                                    const std::string& name, bool single_object) {
    auto [from, to] = cache.functions.equal_range(schema + "." + name);
    for (auto it = from; it != to; ++it) {
        auto& ps = it->second.params;
        if (ps.size() == 1 && (ps[0].type == "json" || ps[0].type == "jsonb") &&
            (single_object || ps[0].name.empty()))
            return &it->second;
    }
    return nullptr;
}

} // namespace

Planned<RpcPlan> plan_rpc(const SchemaCache& cache, const std::string& schema, const std::string& name,
                          bool get, const Params& query, const std::string& body, bool single_object,
                          bool aggregates) {
    json args = json::object();
    Params rest;
    if (get) {
        // Query keys that name a parameter of the function are arguments; the rest filter its result.
        std::set<std::string> param_names;
        auto [from, to] = cache.functions.equal_range(schema + "." + name);
        for (auto it = from; it != to; ++it)
            for (auto& p : it->second.params)
                param_names.insert(p.name);
        for (auto& [k, v] : query) {
            if (param_names.count(k))
                args[k] = v;
            else
                rest.emplace_back(k, v);
        }
    } else {
        rest = query;
        if (!body.empty()) {
            auto parsed = parse(body);
            if (!parsed) return invalid_json();
            args = std::move(*parsed);
        }
        if (!args.is_object()) return invalid_json();
    }
    RpcPlan plan;
    for (auto& [k, v] : args.items())
        plan.arg_names.push_back(k);
    auto found = caught([&] { return &find_function(cache, schema, name, plan.arg_names); });
    const Function* whole = get ? nullptr : whole_body_function(cache, schema, name, single_object);
    // Asked for, the JSON function wins; an unnamed one takes the body only when no named call fits.
    if (whole && (single_object || std::holds_alternative<ApiError>(found))) {
        plan.function = whole;
        plan.whole_body = true;
        plan.arg_names.clear();
    } else {
        if (auto* e = std::get_if<ApiError>(&found)) return *e;
        plan.function = std::get<const Function*>(found);
    }
    auto q = parse_query(rest);
    if (auto* e = std::get_if<ParseError>(&q))
        return ApiError{400, "PGRST100", e->message, e->details.empty() ? json(nullptr) : json(e->details)};
    auto& parsed = std::get<Query>(q);
    parsed.aggregates = aggregates;
    const Function& f = *plan.function;
    if (f.returns_set && f.returns_row) {
        // Rows of a table type embed through that table's relationships, as PostgREST does.
        const Table* rows = cache.table(f.row_relation.first, f.row_relation.second);
        if (!rows) {
            plan.result_table = std::make_shared<const Table>(function_result_table(f));
            rows = plan.result_table.get();
        }
        auto r = caught([&] { return plan_read(cache, *rows, parsed); });
        if (auto* e = std::get_if<ApiError>(&r)) return *e;
        plan.result = std::move(std::get<ReadPlan>(r));
    } else if (!parsed.filters.empty() || !parsed.logic.empty() || !parsed.order.empty()) {
        return ApiError{400, "PGRST100", "\"failed to parse filter\"", nullptr,
                        "filters apply only to functions that return rows"};
    }
    plan.args = get || body.empty() ? args.dump(-1, ' ', false, json::error_handler_t::replace) : body;
    plan.read_only = get || f.read_only;
    return plan;
}

} // namespace kelvora::rest
