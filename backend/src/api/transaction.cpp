#include "api/transaction.hpp"

namespace kelvora::api {

std::string prelude_sql() {
    return "SELECT set_config('role', $1, true), set_config('request.jwt.claims', $2, true), "
           "set_config('request.method', $3, true), set_config('request.path', $4, true), "
           "set_config('request.headers', $5, true), set_config('search_path', $6, true), "
           "set_config('statement_timeout', $7, true)";
}

db::Params prelude_params(const Caller& caller, const http::Request& req, const TxOptions& opts) {
    nlohmann::json headers = nlohmann::json::object();
    for (auto& [k, v] : req.headers)
        if (k != "authorization" && k != "cookie") headers[k] = v;
    return {caller.role,
            caller.claims.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
            req.method,
            req.path,
            headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
            opts.search_path,
            std::to_string(opts.statement_timeout_ms)};
}

db::Result run_statement(db::Pool& pool, const Caller& caller, const http::Request& req,
                         const TxOptions& opts, const std::string& sql, const db::Params& params,
                         const std::function<bool(const db::Result&)>& keep) {
    auto conn = pool.acquire();
    std::vector<std::pair<std::string, db::Params>> batch{{opts.read_only ? "BEGIN READ ONLY" : "BEGIN", {}},
                                                          {prelude_sql(), prelude_params(caller, req, opts)},
                                                          {sql, params}};
    if (opts.read_only) batch.push_back({"COMMIT", {}});
    auto rollback_quietly = [&] {
        try {
            conn->exec("ROLLBACK");
        } catch (...) {
        }
    };
    std::vector<db::Result> results;
    for (int attempt = 0;; ++attempt) {
        try {
            results = conn->exec_batch(batch);
            break;
        } catch (const db::PgError& e) {
            // No COMMIT went out with a write: a connection found dead (database restart) gets one
            // fresh try, which can never apply anything twice.
            if (e.connection_lost && attempt == 0) continue;
            if (!e.connection_lost) rollback_quietly();
            throw;
        }
    }
    db::Result result = std::move(results[2]);
    if (!opts.read_only) {
        try {
            conn->exec(keep(result) ? "COMMIT" : "ROLLBACK");
        } catch (...) {
            rollback_quietly();
            throw;
        }
    }
    return result;
}

} // namespace kelvora::api
