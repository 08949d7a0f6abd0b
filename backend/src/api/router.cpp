#include "api/router.hpp"

#include "api/gateway.hpp"
#include "auth/handler.hpp"
#include "log.hpp"
#include "rest/handler.hpp"
#include "storage/handler.hpp"

#include <chrono>

namespace kelvora::api {

using http::Request;
using http::Response;

namespace {

long now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool under(const std::string& path, std::string_view prefix, std::string_view& sub) {
    if (path.rfind(prefix, 0) != 0) return false;
    std::string_view rest = std::string_view(path).substr(prefix.size());
    if (!rest.empty() && rest[0] != '/') return false;
    if (!rest.empty()) rest.remove_prefix(1);
    sub = rest;
    return true;
}

Response not_found() {
    return Response::json(
        404,
        R"({"code":"PGRST125","details":null,"hint":null,"message":"Invalid path specified in request URL"})");
}

Response dispatch(const Request& req, Context& ctx) {
    if (req.method == "OPTIONS") return preflight(req);
    std::string_view sub;
    if (under(req.path, "/auth/v1", sub)) {
        // Health answers without a key too (the start-up scripts poll it bare); a wrong key is still refused.
        bool bare_health = sub == "health" && !req.header("apikey") && !req.param("apikey");
        if (!auth::is_open_path(sub) && !bare_health)
            if (auto refused = check_api_key(req, ctx.settings())) return *refused;
        return auth::handle(req, ctx, sub);
    }
    if (under(req.path, "/rest/v1", sub)) {
        if (auto refused = check_api_key(req, ctx.settings())) return *refused;
        auto caller = caller_of(req, ctx.settings(), now_seconds());
        if (auto* r = std::get_if<Response>(&caller)) return *r;
        return rest::handle(req, ctx, std::get<Caller>(caller), sub);
    }
    if (under(req.path, "/storage/v1", sub)) return storage::handle(req, ctx, sub);
    return not_found();
}

// The path for the log: no query values (they may hold e-mails, tokens or search text).
std::string loggable(const Request& req) {
    std::string out = req.raw_path;
    char sep = '?';
    for (auto& [k, v] : req.query) {
        out += sep + k;
        sep = '&';
    }
    return out;
}

} // namespace

Response route(const Request& req, Context& ctx) {
    auto start = std::chrono::steady_clock::now();
    Response res;
    try {
        res = dispatch(req, ctx);
    } catch (const std::exception& e) {
        log::line(std::string("error: ") + e.what());
        res = Response::json(
            500, R"({"code":"XX000","details":null,"hint":null,"message":"Internal server error"})");
    }
    add_cors(req, res, ctx.settings());
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char took[32];
    std::snprintf(took, sizeof took, "%.1f", ms);
    log::line(req.method + " " + loggable(req) + " " + std::to_string(res.status) + " " + took + "ms");
    return res;
}

} // namespace kelvora::api
