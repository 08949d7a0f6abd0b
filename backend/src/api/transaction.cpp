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

} // namespace kelvora::api
