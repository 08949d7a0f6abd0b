/*
 * Issues and ends sessions: password sign-in, refresh token rotation and logout. A refresh token
 * is looked up by its SHA-256, and each successful refresh revokes one token and creates its
 * successor in the same session. refresh_rule decides what a revoked token still earns. Expected
 * refresh failures are returned from the database callback as values, while password sign-in
 * reports its own through fail.
 */
#include "api/gateway.hpp"
#include "auth/flow.hpp"
#include "auth/input.hpp"
#include "auth/password.hpp"
#include "auth/refresh_rule.hpp"
#include "auth/user_json.hpp"

#include <variant>

namespace kelvora::auth {

Response Flow::password_grant() {
    limit_address("token");
    json body = request_body();
    std::string email = normalise_email(string_field(body, "email"));
    std::string password = string_field(body, "password");
    if (email.empty() || password.empty()) fail(400, "validation_failed", "missing email or phone");
    auto& throttle = ctx_.sign_ins();
    // Asked before the lookup and the hash check, so a refused pair costs neither. Failures are
    // recorded under the same e-mail and peer in wrong below.
    if (throttle.refused(email, req_.peer, SignInThrottle::Clock::now()))
        fail(429, "over_request_rate_limit", "Request rate limit reached");
    // Gives an unknown e-mail and a wrong password the same answer, and counts both. The code
    // after each call relies on fail not returning.
    auto wrong = [&] {
        throttle.failed(email, req_.peer, SignInThrottle::Clock::now());
        fail(400, "invalid_credentials", "Invalid login credentials");
    };
    auto found = as_auth_admin([&](db::Connection& c, bool&) {
        return c.exec("select id, coalesce(encrypted_password, ''), email_confirmed_at is not null, "
                      "coalesce(banned_until > now(), false) from auth.users where email = $1",
                      {email});
    });
    if (found.rows() == 0) {
        verify_dummy(password);
        wrong();
    }
    if (!verify_password(found.value(0, 1), password)) wrong();
    // The password was right, so the counters are cleared even if the account turns out to be
    // unconfirmed or banned. Those two answers come after the password check, so a caller without
    // the password does not see them.
    throttle.succeeded(email, req_.peer);
    if (found.value(0, 2) != "t") fail(400, "email_not_confirmed", "Email not confirmed");
    if (found.value(0, 3) == "t") fail(400, "user_banned", "User is banned");
    std::string id = found.value(0, 0);
    return auth_json(
        200, as_auth_admin([&](db::Connection& c, bool&) { return open_session(c, id, "password"); }));
}

Response Flow::refresh_grant() {
    limit_address("refresh");
    json body = request_body();
    std::string token = string_field(body, "refresh_token");
    if (token.empty()) fail(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
    std::string hash = sha256_hex(token);
    // The family revocation must stick even though the answer is an error: the outcome is returned.
    auto outcome = as_auth_admin([&](db::Connection& c, bool&) -> std::variant<json, api::ApiError> {
        // The row lock makes two refreshes with one token run in turn: the second then sees it
        // revoked, along with the time of that change.
        auto rt =
            c.exec("select session_id, user_id, revoked, updated_at > now() - make_interval(secs => $2) "
                   "from auth.refresh_tokens where token_hash = $1 for update",
                   {hash, std::to_string(s_.refresh_reuse_seconds)});
        if (rt.rows() == 0)
            return api::ApiError{400, "refresh_token_not_found",
                                 "Invalid Refresh Token: Refresh Token Not Found"};
        std::string session = rt.value(0, 0), user_id = rt.value(0, 1);
        std::string parent = hash;
        if (rt.value(0, 2) == "t") {
            auto active = c.exec("select token_hash from auth.refresh_tokens where "
                                 "session_id = $1 and not revoked "
                                 "order by id desc limit 1 for update",
                                 {session});
            // With a reuse window of 10 seconds, a token revoked 3 seconds ago gets the active one
            // replaced, if there is one; after 11 seconds the whole session's tokens are revoked.
            // Once that has happened no active token is left, so a further try ends here as well.
            if (refresh_rule(true, rt.value(0, 3) == "t", active.rows() > 0) == Refresh::RevokeFamily) {
                c.exec("update auth.refresh_tokens set revoked = true, updated_at = now() where "
                       "session_id = $1",
                       {session});
                return api::ApiError{400, "refresh_token_already_used",
                                     "Invalid Refresh Token: Already Used"};
            }
            // The client lost the last answer: the active token is replaced by a fresh one.
            parent = active.value(0, 0);
        }
        // The parent is the presented token in a normal rotation and the active one in a
        // replacement. Revoking it before the new token is made leaves a single active token in
        // the session.
        c.exec("update auth.refresh_tokens set revoked = true, updated_at = now() where token_hash = $1",
               {parent});
        c.exec("update auth.sessions set updated_at = now() where id = $1", {session});
        std::string fresh = new_refresh_token(c, session, user_id, parent);
        // A null banned_until makes the comparison null, which coalesce turns into true, so a user
        // who was never banned passes. A banned user yields no row, just like a deleted one.
        auto user = c.exec(user_json_sql("id = $1 and coalesce(banned_until <= now(), true)"), {user_id});
        if (user.rows() == 0)
            return api::ApiError{400, "session_not_found", "Invalid Refresh Token: No Valid Session Found"};
        return token_response(json::parse(user.value(0, 0)), session, fresh, "token_refresh");
    });
    if (auto* e = std::get_if<api::ApiError>(&outcome)) return auth_error(*e);
    return auth_json(200, std::get<json>(outcome));
}

Response Flow::logout() {
    json claims;
    // Checks the token but not the session row, so a second logout with a token that is still
    // valid also ends in 204.
    try {
        claims = authenticated_claims();
    } catch (const api::ApiException& e) {
        return auth_error(e.error);
    }
    std::string scope = req_.param("scope").value_or("global");
    std::optional<std::string> session;
    if (claims.contains("session_id") && claims["session_id"].is_string())
        session = claims["session_id"].get<std::string>();
    std::string sub = claims["sub"];
    as_auth_admin([&](db::Connection& c, bool&) {
        // Without a session id, "local" deletes nothing, since comparing with null is never true,
        // and "others" deletes all of the user's sessions. Any unrecognised scope is treated as
        // global.
        if (scope == "local")
            c.exec("delete from auth.sessions where id::text = $1", {session});
        else if (scope == "others")
            c.exec("delete from auth.sessions where user_id::text = $1 and id::text <> coalesce($2, '')",
                   {sub, session});
        else
            c.exec("delete from auth.sessions where user_id::text = $1", {sub});
        return 0;
    });
    auto r = Response::empty(204);
    r.set("X-Supabase-Api-Version", kAuthApiVersion);
    return r;
}

} // namespace kelvora::auth
