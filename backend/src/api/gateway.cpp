/*
 * Works out who a request runs as and writes the CORS headers. check_api_key returns a finished
 * 401 or nothing, and caller_of turns the bearer token into a Caller or a 401. Both caller_key
 * overloads reduce a request to one string, from the token's subject when it is usable and from
 * the peer address otherwise. Nothing is kept between calls: settings and the current time come in
 * as arguments.
 */
#include "api/gateway.hpp"

#include "api/error.hpp"
#include "auth/jwt.hpp"

#include <algorithm>

namespace kelvora::api {

namespace {
std::optional<std::string> bearer_of(std::string_view v) {
    // The scheme and its space take 7 characters, so a header with nothing after them yields no
    // token. Only these two spellings match; "BEARER x" does not.
    if (v.size() > 7 && (v.rfind("Bearer ", 0) == 0 || v.rfind("bearer ", 0) == 0))
        return std::string(v.substr(7));
    return std::nullopt;
}

// The claims of a valid user token, if the header holds one.
std::optional<nlohmann::json> user_claims(std::string_view authorization, const config::Settings& s,
                                          long now) {
    auto token = bearer_of(authorization);
    if (!token || token->rfind("sb_", 0) == 0) return std::nullopt;
    auto verified = auth::verify_hs256(*token, s.jwt_secret, now);
    auto* claims = std::get_if<nlohmann::json>(&verified);
    // The subject must exist and be a string, because caller_key reads it with get<std::string>(),
    // which throws on another type.
    if (!claims || !auth::audience_allowed(*claims) || !claims->contains("sub") ||
        !(*claims)["sub"].is_string())
        return std::nullopt;
    return *claims;
}
} // namespace

std::optional<std::string> bearer(const http::Request& req) {
    auto* h = req.header("authorization");
    if (!h) return std::nullopt;
    return bearer_of(*h);
}

// An expired or forged token falls back to the address, so made-up tokens don't yield new keys.
// The prefixes keep a subject that looks like an address apart from a real one.
std::string caller_key(const http::Request& req, const config::Settings& s, long now) {
    if (auto* h = req.header("authorization"))
        if (auto claims = user_claims(*h, s, now)) return "user:" + (*claims)["sub"].get<std::string>();
    return "addr:" + req.peer;
}

// Uses claims already held by the Caller, so the signature is not verified a second time.
std::string caller_key(const Caller& caller, const http::Request& req) {
    auto sub = caller.claims.find("sub");
    if (!caller.anon() && sub != caller.claims.end() && sub->is_string())
        return "user:" + sub->get<std::string>();
    return "addr:" + req.peer;
}

bool trusted_authorization(std::string_view authorization, const config::Settings& s, long now) {
    return user_claims(authorization, s, now).has_value();
}

std::optional<http::Response> check_api_key(const http::Request& req, const config::Settings& s) {
    std::optional<std::string> key;
    // The query parameter is read only when the header is absent; a wrong header is not rescued by
    // a correct parameter.
    if (auto* h = req.header("apikey"))
        key = *h;
    else
        key = req.param("apikey");
    if (!key)
        return http::Response::json(
            401,
            R"({"message":"No API key found in request","hint":"No `apikey` request header or url param was found."})");
    if (*key != s.publishable_key)
        return http::Response::json(
            401,
            R"({"message":"Invalid API key","hint":"Double check your Supabase `anon` or `service_role` API key."})");
    return std::nullopt;
}

// A missing token gives a default Caller, but a token that is present and fails verification is
// answered with 401 instead of being downgraded to anon.
std::variant<Caller, http::Response> caller_of(const http::Request& req, const config::Settings& s,
                                               long now) {
    auto token = bearer(req);
    // The gateway treats a publishable key as "no user": the request runs as anon.
    if (!token || token->rfind("sb_", 0) == 0) return Caller{};
    auto verified = auth::verify_hs256(*token, s.jwt_secret, now);
    if (auto* e = std::get_if<auth::JwtError>(&verified)) {
        // Expiry has its own code, so a client can tell a token worth refreshing from one that is
        // invalid.
        bool expired = e->kind == auth::JwtError::Kind::Expired;
        ApiError err{401, expired ? "PGRST303" : "PGRST301", e->message, nullptr, nullptr};
        auto r = http::Response::json(401, err.body());
        r.set("WWW-Authenticate", "Bearer error=\"invalid_token\", error_description=\"" + e->message + "\"");
        return r;
    }
    auto claims = std::get<nlohmann::json>(verified);
    if (!auth::audience_allowed(claims)) {
        ApiError err{401, "PGRST303", "JWT not in audience", nullptr, nullptr};
        auto r = http::Response::json(401, err.body());
        r.set("WWW-Authenticate",
              "Bearer error=\"invalid_token\", error_description=\"JWT not in audience\"");
        return r;
    }
    std::string role = "anon"; // no role claim: anon, as PostgREST does
    // A role that is not a string becomes empty and fails the check below: {"role": 5} gets a 401,
    // while a token with no role stays anon.
    if (claims.contains("role")) role = claims["role"].is_string() ? claims["role"].get<std::string>() : "";
    if (role != "anon" && role != "authenticated") {
        ApiError err{401, "PGRST301", "JWT role is not allowed", nullptr, nullptr};
        return http::Response::json(401, err.body());
    }
    return Caller{role, claims};
}

void add_cors(const http::Request& req, http::Response& res, const config::Settings& s) {
    auto* origin = req.header("origin");
    if (!origin) return;
    // The whole origin is compared, scheme and port included. An unlisted one gets no CORS
    // headers, so the browser keeps the answer from the page.
    if (std::find(s.cors_origins.begin(), s.cors_origins.end(), *origin) == s.cors_origins.end()) return;
    res.set("Access-Control-Allow-Origin", *origin);
    // The answer differs by origin, so a cache must not reuse one origin's copy for another.
    res.set("Vary", "Origin");
    res.set("Access-Control-Expose-Headers", "Content-Range, X-Supabase-Api-Version, Content-Profile, "
                                             "Preference-Applied, Location, Content-Length, ETag");
}

http::Response preflight(const http::Request& req) {
    auto r = http::Response::empty(204); // the origin headers are added by the router, as for every answer
    r.set("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, HEAD, OPTIONS");
    std::string headers =
        "apikey, authorization, x-client-info, content-type, x-supabase-api-version, accept-profile, "
        "content-profile, prefer, accept, range, x-upsert, cache-control, x-retry-count, x-metadata";
    // When the browser names the headers it wants, that list is echoed in place of the default
    // one.
    if (auto* asked = req.header("access-control-request-headers")) headers = *asked;
    r.set("Access-Control-Allow-Headers", headers);
    // In seconds: a browser may reuse this answer for up to 24 hours.
    r.set("Access-Control-Max-Age", "86400");
    return r;
}

} // namespace kelvora::api
