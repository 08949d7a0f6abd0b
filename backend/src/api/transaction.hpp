#pragma once
#include "db/pool.hpp"
#include "http/message.hpp"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace kelvora::api {

// Who is asking: the database role to run as and the JWT claims the policies read.
struct Caller {
    std::string role = "anon";
    nlohmann::json claims = nlohmann::json::object();
    bool anon() const { return role == "anon"; }
};

struct TxOptions {
    bool read_only = false;
    long statement_timeout_ms = 8000;
    std::string search_path = "public";
};

// The prelude every request runs first, inside its transaction (PostgREST's contract):
// role, request.jwt.claims, request.method, request.path, request.headers, search_path, timeout.
std::string prelude_sql();
db::Params prelude_params(const Caller& caller, const http::Request& req, const TxOptions& opts);

// One statement in its own transaction as `caller`, with few round trips: BEGIN, the prelude and the
// statement go together (with COMMIT too when read-only, where commit and rollback are the same).
// `keep(result)` decides, for a write, whether to commit. Errors roll back and propagate.
db::Result run_statement(db::Pool& pool, const Caller& caller, const http::Request& req,
                         const TxOptions& opts, const std::string& sql, const db::Params& params,
                         const std::function<bool(const db::Result&)>& keep);

// Runs `fn(conn, commit)` in one transaction as `caller`. `commit` starts true; fn may clear it to
// roll back (a singular-response check failing). Errors roll back and propagate.
template <class F>
auto in_transaction(db::Pool& pool, const Caller& caller, const http::Request& req, const TxOptions& opts,
                    F&& fn) {
    auto conn = pool.acquire();
    const std::string begin = opts.read_only ? "BEGIN READ ONLY" : "BEGIN";
    try {
        conn->exec(begin);
    } catch (const db::PgError& e) {
        // A connection that died while idle (database restart): one fresh try.
        if (!e.connection_lost) throw;
        conn->ensure_connected();
        conn->exec(begin);
    }
    try {
        conn->exec(prelude_sql(), prelude_params(caller, req, opts));
        bool commit = true;
        auto result = fn(*conn, commit);
        conn->exec(commit ? "COMMIT" : "ROLLBACK");
        return result;
    } catch (...) {
        try {
            conn->exec("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

} // namespace kelvora::api
