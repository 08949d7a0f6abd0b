/*
 * Answers REST requests on tables and functions by turning each into one SQL statement, or two
 * when a row estimate is needed. answer() settles schema, media type and preferences, then picks
 * an operation by path and method. Each operation builds a plan, lets run() execute it and shapes
 * the Outcome into a response. Whether a statement's effects are kept is decided in run(), before
 * the status checks that report the problem. Errors are thrown from any depth and become responses
 * in handle().
 */
#include "rest/handler.hpp"

#include "api/error.hpp"
#include "rest/grammar.hpp"
#include "rest/media.hpp"
#include "rest/plan.hpp"
#include "rest/prefer.hpp"
#include "rest/range.hpp"
#include "rest/sql.hpp"
#include "rest/write_plan.hpp"

#include <algorithm>

namespace kelvora::rest {

using api::ApiError;
using api::fail;
using http::Request;
using http::Response;
using nlohmann::json;

namespace {

// Announced as the content type when the answer is one bare object instead of an array.
constexpr const char* kObjectType = "application/vnd.pgrst.object+json";

// Declared early because ranged() builds a refusal with it.
Response api_error(const ApiError& e);

// What one statement reports back: run() fills the fields from columns 0, 1 and 2 of the result's
// first row.
struct Outcome {
    std::string body;
    long rows = 0;
    std::optional<long> total; // reads: the count asked for; upserts: the rows inserted
};

Query parse_or_fail(const Params& params) {
    auto q = parse_query(params);
    // Moves from error values to exceptions: fail does not return, so the query is taken out only
    // after a successful parse. Empty details are sent as JSON null.
    if (auto* e = std::get_if<ParseError>(&q))
        fail(400, "PGRST100", e->message, e->details.empty() ? json(nullptr) : json(e->details));
    return std::get<Query>(q);
}

std::string pick_schema(const Request& req, const SchemaCache& cache) {
    // Reads name their schema in one header, and the other methods, including a POST to a
    // function, in another.
    bool reads = req.method == "GET" || req.method == "HEAD";
    auto* h = req.header(reads ? "accept-profile" : "content-profile");
    // Without the header the first configured schema is used, so the list must not be empty.
    if (!h) return cache.schemas.front();
    for (auto& s : cache.schemas)
        if (s == *h) return s;
    std::string list;
    for (auto& s : cache.schemas)
        list += (list.empty() ? "" : ", ") + s;
    fail(406, "PGRST106", "The schema must be one of the following: " + list);
}

// `capped`: a write whose rows Prefer max-affected bounds (with handling=strict).
Outcome run(api::Context& ctx, const api::Caller& caller, const Request& req, bool read_only, const Sql& sql,
            bool singular, const Preferences& pref, bool capped = false) {
    api::TxOptions opts{read_only, ctx.settings().statement_timeout_ms, "public"};
    // The limit counts only when three things meet: the caller passes capped, handling is strict
    // and a maximum was given. Update and delete pass capped; insert and function calls do not.
    std::optional<long> cap = capped && pref.strict ? pref.max_affected : std::nullopt;
    // A singular answer that is not exactly one row, rows past max-affected, or tx=rollback undo the
    // whole request; the answer still shows what it did.
    auto r =
        api::run_statement(ctx.pool(), caller, req, opts, sql.text, sql.params, [&](const db::Result& res) {
            // This test only decides whether the work is kept. It repeats the row checks made
            // later because by then the transaction is over and an error could no longer undo
            // anything.
            long rows = std::stol(res.value(0, 1));
            return (!singular || rows == 1) && (!cap || rows <= *cap) && pref.tx != Preferences::Tx::Rollback;
        });
    Outcome o{r.value(0, 0), std::stol(r.value(0, 1)), std::nullopt};
    // A null in column 2 means no total was produced, which later prints as "*".
    if (!r.is_null(0, 2)) o.total = std::stol(r.value(0, 2));
    // With a maximum of 10, 10 rows pass and 11 give this error, after the callback has already
    // undone them.
    if (cap && o.rows > *cap)
        fail(400, "PGRST124", "Query result exceeds max-affected preference constraint",
             "The query affects " + std::to_string(o.rows) + " rows");
    return o;
}

// The planner's estimate of the rows a read's filters keep, as count=planned gives it.
long estimated_rows(api::Context& ctx, const api::Caller& caller, const Request& req, const Sql& sql) {
    api::TxOptions opts{true, ctx.settings().statement_timeout_ms, "public"};
    auto r = api::run_statement(ctx.pool(), caller, req, opts, sql.text, sql.params,
                                [](const db::Result&) { return true; });
    // PostgreSQL's JSON plan is an array with one entry, whose top node holds the estimated rows.
    return json::parse(r.value(0, 0)).at(0).at("Plan").at("Plan Rows").get<long>();
}

void check_singular(const Outcome& o, bool singular) {
    // No row is refused just like two or more. For a write, run() has used the same test to undo
    // the change.
    if (singular && o.rows != 1)
        fail(406, "PGRST116", "Cannot coerce the result to a single JSON object",
             "The result contains " + std::to_string(o.rows) + " rows");
}

Response body_response(int status, const Outcome& o, bool singular) {
    Response r;
    r.status = status;
    r.body = o.body;
    r.set("Content-Type",
          singular ? std::string(kObjectType) + "; charset=utf-8" : "application/json; charset=utf-8");
    return r;
}

// count=planned, or count=estimated past the max rows (exact up to them).
bool wants_estimate(const Preferences& pref, bool planned, const Outcome& o, long max_rows) {
    // With max_rows 1000, a total of 1000 stays exact and 1001 is replaced by an estimate. A
    // max_rows of 0 switches the estimated case off.
    return planned || (pref.count_exact && pref.count == Preferences::Count::Estimated && max_rows > 0 &&
                       o.total && *o.total > max_rows);
}

std::string content_range(long offset, const Outcome& o) {
    std::string total = o.total ? std::to_string(*o.total) : "*";
    if (o.rows == 0) return "*/" + total;
    return std::to_string(offset) + "-" + std::to_string(offset + o.rows - 1) + "/" + total;
}

// With a count, as PostgREST: 206 when the rows are fewer than the total, 416 past its end.
Response ranged(Response r, long offset, const Outcome& o) {
    r.set("Content-Range", content_range(offset, o));
    if (!o.total) return r;
    // An offset equal to the total is still allowed and gives an empty page, so offset 0 on an
    // empty table is not an error.
    if (offset > *o.total) {
        ApiError e{416, "PGRST103", "Requested range not satisfiable",
                   "An offset of " + std::to_string(offset) + " was requested, but there are only " +
                       std::to_string(*o.total) + " rows.",
                   nullptr};
        auto refused = api_error(e);
        // The refusal is a new response, so the range set on r above does not carry over.
        refused.set("Content-Range", "*/" + std::to_string(*o.total));
        return refused;
    }
    if (o.rows < *o.total) r.status = 206;
    return r;
}

// The Range header narrows the query's own limit/offset, as PostgREST does.
void apply_range_header(const Request& req, Query& q) {
    auto* h = req.header("range");
    auto* unit = req.header("range-unit");
    // A unit other than items makes the header count as absent, as does a range that cannot be
    // parsed. Neither is an error.
    if (!h || (unit && *unit != "items")) return;
    auto header = parse_range_header(*h);
    if (!header) return;
    RowWindow own;
    // Moves the top-level limit into own and drops it from the query; limits of embeds have a path
    // and stay. The comma expression yields true whatever the number, so a limit of 0 is removed
    // too. With several, the last one counts.
    std::erase_if(q.limit, [&](auto& l) { return l.first.empty() && (own.limit = l.second, true); });
    std::erase_if(q.offset, [&](auto& o) { return o.first.empty() && (own.offset = o.second, true); });
    // Both windows have to hold, so only their overlap is written back, as a single top-level
    // offset and limit.
    auto rows = intersect(*header, own);
    if (!rows) fail(416, "PGRST103", "Requested range not satisfiable");
    q.offset.push_back({{}, rows->offset});
    if (rows->limit) q.limit.push_back({{}, *rows->limit});
}

// Hosted projects return at most "max rows" per request (PostgREST's db-max-rows): the same cap
// here, so a page that forgets to read in pages fails locally too. Counts stay true.
void cap_rows(ReadPlan& plan, long max_rows) {
    // With max_rows 1000 a limit of 5000 or none becomes 1000, while 200 stays. A max_rows of 0
    // means no cap.
    if (max_rows > 0 && (!plan.limit || *plan.limit > max_rows)) plan.limit = max_rows;
}

Response read(api::Context& ctx, const api::Caller& caller, const Request& req, const SchemaCache& cache,
              const Table& t, Query q, bool singular, const Preferences& pref) {
    // Has to come before plan_read, which builds the plan from the query's limits. The query is
    // taken by value because this changes it.
    apply_range_header(req, q);
    auto plan = plan_read(cache, t, q);
    long max_rows = ctx.settings().max_rows;
    cap_rows(plan, max_rows);
    // With a planned count the statement is told not to count, and the total comes from the
    // estimate below instead.
    bool planned = pref.count_exact && pref.count == Preferences::Count::Planned;
    auto o = run(ctx, caller, req, true,
                 read_sql(plan, singular ? Shape::Object : Shape::Array, pref.count_exact && !planned),
                 singular, pref);
    // A second statement, run after the read, whose figure replaces any exact total before the
    // range is written.
    if (wants_estimate(pref, planned, o, max_rows))
        o.total = estimated_rows(ctx, caller, req, estimate_sql(plan));
    check_singular(o, singular);
    return ranged(body_response(200, o, singular), plan.offset.value_or(0), o);
}

enum class Write { Insert, Update, Delete };

// As PostgREST: an insert keeps its status without a body, an update or a delete answers 204 then.
// The range names the rows of an update only; the total is given only with count=exact.
Response write_response(Write kind, int status, const Outcome& o, bool singular, const Preferences& pref) {
    // Comes first, so a singular request that hit the wrong number of rows gets the error
    // whichever form of answer it asked for.
    check_singular(o, singular);
    bool update = kind == Write::Update;
    Response r;
    if (pref.ret == Preferences::Return::Representation) {
        r = body_response(status, o, singular);
    } else {
        r = Response::empty(kind == Write::Insert ? status : 204);
    }
    std::string total = pref.count_exact ? std::to_string(o.rows) : "*";
    r.set("Content-Range",
          update && o.rows > 0 ? "0-" + std::to_string(o.rows - 1) + "/" + total : "*/" + total);
    if (!pref.applied.empty()) r.set("Preference-Applied", pref.applied);
    return r;
}

template <class T> T planned(Planned<T> p) {
    // Turns the error a planner returned into an exception, so callers can use the plan directly
    // and handle() builds the answer.
    if (auto* e = std::get_if<ApiError>(&p)) throw api::ApiException(std::move(*e));
    return std::move(std::get<T>(p));
}

WriteOptions write_options(bool singular, const Preferences& pref) {
    // The first member says whether the written rows are to be returned, the second whether as one
    // object or an array.
    return {pref.ret == Preferences::Return::Representation, singular ? Shape::Object : Shape::Array};
}

Response insert(api::Context& ctx, const api::Caller& caller, const Request& req, const SchemaCache& cache,
                const Table& t, const Query& q, bool singular, const Preferences& pref) {
    // The plan works from the raw request body and the preferences as well as the query.
    auto plan = planned(plan_insert(cache, t, q, pref, req.body));
    auto o = run(ctx, caller, req, false,
                 insert_sql(plan.returning, plan.batch, write_options(singular, pref)), singular, pref);
    // An upsert that only updated rows created nothing.
    return write_response(Write::Insert, o.total && *o.total == 0 ? 200 : 201, o, singular, pref);
}

Response update(api::Context& ctx, const api::Caller& caller, const Request& req, const SchemaCache& cache,
                const Table& t, const Query& q, bool singular, const Preferences& pref) {
    auto plan = planned(plan_update(cache, t, q, req.body, pref.missing_default));
    // With no column to set there is no valid UPDATE to send, so no statement runs and the answer
    // reports zero rows. A singular request then fails, as it does for any count but one.
    if (plan.columns.empty() && plan.defaults.empty()) {
        Outcome none{pref.ret == Preferences::Return::Representation ? "[]" : "", 0, std::nullopt};
        return write_response(Write::Update, 200, none, singular, pref);
    }
    auto o = run(
        ctx, caller, req, false,
        update_sql(plan.returning, plan.columns, plan.payload, write_options(singular, pref), plan.defaults),
        singular, pref, true);
    return write_response(Write::Update, 200, o, singular, pref);
}

Response remove(api::Context& ctx, const api::Caller& caller, const Request& req, const SchemaCache& cache,
                const Table& t, const Query& q, bool singular, const Preferences& pref) {
    // A delete uses the same plan as a read for choosing its rows and the columns it returns.
    auto plan = plan_read(cache, t, q);
    auto o =
        run(ctx, caller, req, false, delete_sql(plan, write_options(singular, pref)), singular, pref, true);
    return write_response(Write::Delete, 200, o, singular, pref);
}

Response rpc(api::Context& ctx, const api::Caller& caller, const Request& req, const Params& query,
             const SchemaCache& cache, const std::string& schema, const std::string& name, const Media& media,
             const Preferences& pref) {
    bool singular = media.object;
    bool get = req.method == "GET" || req.method == "HEAD";
    // Both the query parameters and the body are handed over, with the kind of method, and the
    // plan decides whether the call runs read-only.
    auto plan = planned(plan_rpc(cache, schema, name, get, query, req.body, pref.single_object,
                                 ctx.settings().db_aggregates));
    // Only a plan with a result part has a limit to cap and nulls to strip; the other calls skip
    // both.
    if (plan.result) cap_rows(*plan.result, ctx.settings().max_rows);
    if (plan.result) plan.result->strip_nulls = media.strip_nulls;
    const Function& f = *plan.function;
    // From here on this flag hides the function of the same name used above. Without a result part
    // there is nothing to estimate, so the flag is false and a requested count is made by the
    // statement itself.
    bool planned = pref.count_exact && pref.count == Preferences::Count::Planned && plan.result;
    Sql sql = rpc_sql(f, plan.arg_names, plan.args, plan.result ? &*plan.result : nullptr,
                      singular ? Shape::Object : Shape::Array, pref.count_exact && !planned, plan.whole_body);
    // The one-row rule applies only to functions that return a set; a single value is never
    // refused for its row count.
    auto o = run(ctx, caller, req, plan.read_only, sql, singular && f.returns_set, pref);
    if (plan.result && wants_estimate(pref, planned, o, ctx.settings().max_rows))
        o.total = estimated_rows(
            ctx, caller, req, rpc_estimate_sql(f, plan.arg_names, plan.args, *plan.result, plan.whole_body));
    if (f.returns_set) check_singular(o, singular);
    // Tested after the run, so the function has done its work and only the answer is empty.
    if (f.returns_void) return Response::empty(204);
    auto r = body_response(200, o, singular && f.returns_set);
    // A single value is no page of rows, so it gets no Content-Range.
    if (!f.returns_set) return r;
    return ranged(std::move(r), plan.result ? plan.result->offset.value_or(0) : 0, o);
}

Response api_error(const ApiError& e) {
    return Response::json(e.status, e.body());
}

// A database error as PostgREST answers it (its status table, 401 with WWW-Authenticate for anon).
Response database_error(const db::PgError& e, bool anon) {
    // Checked first, because a lost connection gets a fixed answer instead of one derived from the
    // SQLSTATE.
    if (e.connection_lost) {
        // libpq's text names the socket or host: not for callers.
        ApiError err{503, "PGRST001", "Database client error. Retrying the connection.", nullptr, nullptr};
        return api_error(err);
    }
    // The status depends on the caller too, since anon is part of the lookup. Code and message are
    // passed on, and an empty detail or hint becomes null.
    ApiError err{api::status_for_sqlstate(e.sqlstate, e.message, anon), e.sqlstate, e.message,
                 e.detail.empty() ? json(nullptr) : json(e.detail),
                 e.hint.empty() ? json(nullptr) : json(e.hint)};
    auto r = api_error(err);
    if (err.status == 401) r.set("WWW-Authenticate", "Bearer");
    return r;
}

// The answer in the chosen media type: CSV, or JSON without its null members.
Response in_media(Response r, const Media& media) {
    // Errors and empty answers are left alone, so a client that asked for CSV still gets its
    // errors as JSON.
    bool json_body = r.status < 300 && !r.body.empty();
    // CSV takes precedence: when both are chosen the nulls are not stripped here.
    if (json_body && media.csv) {
        r.body = csv_of(r.body);
        for (auto& [k, v] : r.headers)
            if (k == "Content-Type") v = "text/csv; charset=utf-8";
    } else if (json_body && media.strip_nulls) {
        r.body = without_nulls(r.body);
    }
    return r;
}

// Declared ahead of handle(), which sits outside the unnamed namespace. media is an output that
// answer() fills in.
Response answer(const Request& req, api::Context& ctx, const api::Caller& caller, std::string_view sub,
                Media& media);

} // namespace

Response handle(const Request& req, api::Context& ctx, const api::Caller& caller, std::string_view sub) {
    Media media;
    try {
        // in_media takes media by reference and its body starts only after answer() has returned,
        // so it sees the chosen type. An exception skips it, which keeps error bodies in JSON.
        return in_media(answer(req, ctx, caller, sub, media), media);
    } catch (const api::ApiException& e) {
        return api_error(e.error);
    } catch (const db::PgError& e) {
        return database_error(e, caller.anon());
    }
}

namespace {

Response answer(const Request& req, api::Context& ctx, const api::Caller& caller, std::string_view sub,
                Media& media) {
    {
        // Held for the whole request, because the table and the plans below are used by reference
        // to what the cache owns.
        auto cache = ctx.schema();
        std::string schema = pick_schema(req, *cache);
        auto chosen = choose_media(req.header("accept") ? *req.header("accept") : "");
        if (auto* e = std::get_if<ApiError>(&chosen)) throw api::ApiException(std::move(*e));
        // Stored before any further check, as handle() needs it for the conversion afterwards.
        media = std::get<Media>(chosen);
        bool singular = media.object;
        Preferences pref = parse_prefer(req.header("prefer") ? *req.header("prefer") : "");
        // Invalid preferences are an error only with handling=strict; otherwise the request goes
        // on.
        if (pref.strict && !pref.invalid.empty()) {
            std::string list;
            for (auto& i : pref.invalid)
                list += (list.empty() ? "" : ", ") + i;
            fail(400, "PGRST122", "Invalid preferences given with handling=strict",
                 "Invalid preferences: " + list);
        }
        // supabase clients may put the key in the query string; it is not a filter.
        Params query;
        for (auto& kv : req.query)
            if (kv.first != "apikey") query.push_back(kv);
        // Has to precede the check for '/', which would refuse every function path. The four
        // characters of "rpc/" are cut off to get the name.
        if (sub.rfind("rpc/", 0) == 0) {
            if (req.method != "GET" && req.method != "HEAD" && req.method != "POST")
                fail(405, "PGRST117", "Unsupported HTTP method: " + req.method);
            return rpc(ctx, caller, req, query, *cache, schema, std::string(sub.substr(4)), media, pref);
        }
        if (sub.empty() || sub.find('/') != std::string_view::npos)
            fail(404, "PGRST125", "Invalid path specified in request URL");
        const Table& t = find_table(*cache, schema, std::string(sub));
        // Parsed before the method is looked at, so a malformed query is reported even for a
        // method that is not supported.
        Query q = parse_or_fail(query);
        q.strip_nulls = media.strip_nulls;
        q.aggregates = ctx.settings().db_aggregates;
        if (req.method == "GET" || req.method == "HEAD")
            return read(ctx, caller, req, *cache, t, q, singular, pref);
        if (req.method == "POST") return insert(ctx, caller, req, *cache, t, q, singular, pref);
        if (req.method == "PATCH") return update(ctx, caller, req, *cache, t, q, singular, pref);
        if (req.method == "DELETE") return remove(ctx, caller, req, *cache, t, q, singular, pref);
        // Reached by methods other than GET, HEAD, POST, PATCH and DELETE.
        fail(405, "PGRST117", "Unsupported HTTP method: " + req.method);
    }
}

} // namespace

} // namespace kelvora::rest
