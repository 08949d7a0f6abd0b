#include "auth/flow.hpp"

#include "auth/input.hpp"
#include "auth/jwt.hpp"
#include "auth/metadata.hpp"
#include "auth/password.hpp"
#include "auth/user_json.hpp"

#include <chrono>

namespace kelvora::auth {

Response auth_json(int status, const json& body) {
    auto r = Response::json(status, body.dump(-1, ' ', false, json::error_handler_t::replace));
    r.set("X-Supabase-Api-Version", kAuthApiVersion);
    return r;
}

// GoTrue's error body: its code twice and the message as `msg`, plus any details of the case.
Response auth_error(const api::ApiError& e) {
    json body = e.details.is_object() ? e.details : json::object();
    body["code"] = e.code;
    body["error_code"] = e.code;
    body["msg"] = e.message;
    return auth_json(e.status, body);
}

long now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

json Flow::request_body() {
    auto j = body_object(req_.body);
    if (!j) fail(400, "bad_json", "Could not parse request body as JSON");
    return *j;
}

void Flow::limit(const std::string& kind, const std::string& key, long per_window) {
    if (!ctx_.limiter().allow(kind + ":" + key, per_window, std::chrono::seconds(s_.rate_window_seconds)))
        fail(429, "over_request_rate_limit", "Request rate limit reached");
}

void Flow::limit_address(const std::string& kind) {
    limit(kind, req_.peer, s_.rate_per_address);
}

void Flow::check_password(const std::string& password) {
    // Counted in characters, not bytes.
    if (characters(password) < s_.password_min_length)
        fail(422, "weak_password",
             "Password should be at least " + std::to_string(s_.password_min_length) + " characters.",
             {{"weak_password", {{"reasons", {"length"}}}}});
}

void Flow::check_metadata(const json& data) {
    if (!metadata_fits(data))
        fail(422, "validation_failed",
             "User metadata is too large: at most " + std::to_string(kMaxUserMetadataBytes / 1024) + " KiB");
    // PostgreSQL's jsonb refuses the NUL character: an answer here, not a database error.
    if (data.dump(-1, ' ', false, json::error_handler_t::replace).find("\\u0000") != std::string::npos)
        fail(422, "validation_failed", "User metadata cannot contain the NUL character");
}

// One mail per address per interval, counted for every address asked about, known or not: the
// answer must not tell which e-mails have accounts. (The users table keeps the same rule across
// restarts for the known ones.)
void Flow::mail_interval(const std::string& email) {
    if (s_.email_interval_seconds <= 0) return;
    if (!ctx_.limiter().allow("mail:" + email, 1, std::chrono::seconds(s_.email_interval_seconds)))
        fail(429, "over_email_send_rate_limit",
             "For security purposes, you can only request this after " +
                 std::to_string(s_.email_interval_seconds) + " seconds.");
}

json Flow::claims_for(const json& user, const std::string& session_id, const std::string& method, long iat) {
    return {{"aud", "authenticated"},
            {"exp", iat + s_.jwt_expiry_seconds},
            {"iat", iat},
            {"iss", s_.public_url + "/auth/v1"},
            {"sub", user["id"]},
            {"email", user["email"]},
            {"phone", ""},
            {"app_metadata", user["app_metadata"]},
            {"user_metadata", metadata_for_token(user["user_metadata"])},
            {"role", "authenticated"},
            {"aal", "aal1"},
            {"amr", json::array({{{"method", method}, {"timestamp", iat}}})},
            {"session_id", session_id},
            {"is_anonymous", false}};
}

json Flow::token_response(const json& user, const std::string& session_id, const std::string& refresh,
                          const std::string& method) {
    long iat = now_seconds();
    return {{"access_token", sign_hs256(claims_for(user, session_id, method, iat), s_.jwt_secret)},
            {"token_type", "bearer"},
            {"expires_in", s_.jwt_expiry_seconds},
            {"expires_at", iat + s_.jwt_expiry_seconds},
            {"refresh_token", refresh},
            {"user", user}};
}

std::string Flow::new_refresh_token(db::Connection& c, const std::string& session_id,
                                    const std::string& user_id,
                                    const std::optional<std::string>& parent_hash) {
    std::string token = random_token(32);
    c.exec("insert into auth.refresh_tokens (token_hash, parent_hash, session_id, user_id) values ($1, "
           "$2, $3, $4)",
           {sha256_hex(token), parent_hash, session_id, user_id});
    return token;
}

// A new session for a user whose identity was just proven; returns the token response.
json Flow::open_session(db::Connection& c, const std::string& user_id, const std::string& method) {
    auto session =
        c.exec("insert into auth.sessions (user_id) values ($1) returning id", {user_id}).value(0, 0);
    std::string refresh = new_refresh_token(c, session, user_id, std::nullopt);
    auto user = json::parse(c.exec("with u as (update auth.users set last_sign_in_at = now() where id = "
                                   "$1 returning *) select " +
                                       std::string(kUserJson) + " from u",
                                   {user_id})
                                .value(0, 0));
    return token_response(user, session, refresh, method);
}

} // namespace kelvora::auth
