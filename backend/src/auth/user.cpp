/*
 * Reads and changes the signed-in user's own account. authenticated_claims checks the bearer token
 * without touching the database, then current_user checks its user and session against the tables.
 * Both get_user and update_user call them in that order, so a token that has not expired stops
 * working here once its session is deleted.
 */
#include "api/gateway.hpp"
#include "auth/flow.hpp"
#include "auth/input.hpp"
#include "auth/jwt.hpp"
#include "auth/password.hpp"
#include "auth/user_json.hpp"

namespace kelvora::auth {

// The signed-in caller of /user and /logout: the JWT, its user and its session must be valid.
json Flow::authenticated_claims() {
    auto token = api::bearer(req_);
    if (!token) fail(401, "no_authorization", "This endpoint requires a valid Bearer token");
    auto v = verify_hs256(*token, s_.jwt_secret, now_seconds());
    // The verifier yields either claims or an error; expiry gets its own wording, and the other
    // kinds share one.
    if (auto* e = std::get_if<JwtError>(&v)) {
        std::string reason = e->kind == JwtError::Kind::Expired
                                 ? "token has invalid claims: token is expired"
                                 : "token is malformed or its signature is invalid";
        fail(403, "bad_jwt", "invalid JWT: unable to parse or verify signature, " + reason);
    }
    json claims = std::get<json>(v);
    // Later code reads sub as a string without checking again, so its type is settled here. The
    // role is compared as JSON, so a role that is not a string is refused like a wrong one instead
    // of raising a type error.
    if (!claims.contains("sub") || !claims["sub"].is_string() ||
        claims.value("role", json("")) != "authenticated")
        fail(403, "bad_jwt", "invalid JWT: unable to parse or verify signature, token has invalid claims");
    return claims;
}

// Checks that the user and session of the claims still exist; returns the user JSON.
json Flow::current_user(db::Connection& c, const json& claims) {
    std::string sub = claims["sub"];
    // Compared as text, so a sub that is not a valid id finds no row instead of causing a cast
    // error in the database.
    auto user = c.exec(user_json_sql("id::text = $1"), {sub});
    if (user.rows() == 0) fail(403, "user_not_found", "User from sub claim in JWT does not exist");
    // A token without a session id is checked against the user alone.
    if (claims.contains("session_id") && claims["session_id"].is_string()) {
        auto s = c.exec("select 1 from auth.sessions where id::text = $1",
                        {claims["session_id"].get<std::string>()});
        if (s.rows() == 0)
            fail(403, "session_not_found", "Session from session_id claim in JWT does not exist");
    }
    return json::parse(user.value(0, 0));
}

Response Flow::get_user() {
    json claims = authenticated_claims();
    return auth_json(200, as_auth_admin([&](db::Connection& c, bool&) { return current_user(c, claims); }));
}

Response Flow::update_user() {
    json claims = authenticated_claims();
    json body = request_body();
    std::string password = string_field(body, "password");
    if (body.contains("email") && body["email"].is_string() && !body["email"].get<std::string>().empty()) {
        // E-mail changes need a confirmation round trip this server does not offer.
        fail(422, "email_change_not_supported", "Email changes are not supported by this server");
    }
    // Password and metadata are both checked before the database work begins, so a bad value in
    // one does not leave the other half applied.
    if (!password.empty()) check_password(password);
    if (body.contains("data") && body["data"].is_object()) check_metadata(body["data"]);
    json user = as_auth_admin([&](db::Connection& c, bool&) {
        json u = current_user(c, claims);
        std::string id = u["id"];
        if (!password.empty()) {
            // The row stays locked until the new hash is written. Hashes are salted, so two hashes
            // of one password differ; the new password is therefore verified against the old hash
            // rather than compared with it.
            auto old = c.exec(
                "select coalesce(encrypted_password, '') from auth.users where id = $1 for update", {id});
            if (verify_password(old.value(0, 0), password))
                fail(422, "same_password", "New password should be different from the old password.");
            c.exec("update auth.users set encrypted_password = $2, updated_at = now() where id = $1",
                   {id, hash_password(password)});
            // Every other session ends; this one stays.
            c.exec("delete from auth.sessions where user_id = $1 and id::text <> coalesce($2, '')",
                   {id, claims.contains("session_id") && claims["session_id"].is_string()
                            ? std::optional<std::string>(claims["session_id"].get<std::string>())
                            : std::nullopt});
        }
        // The || operator merges top-level keys: {"a":1,"b":2} with {"b":3} becomes {"a":1,"b":3}.
        // Nested objects are replaced whole, and a key sent as null is stored as null, not
        // removed.
        if (body.contains("data") && body["data"].is_object())
            c.exec("update auth.users set raw_user_meta_data = coalesce(raw_user_meta_data, '{}') || "
                   "$2::jsonb, updated_at = now() "
                   "where id = $1",
                   {id, body["data"].dump()});
        // Read again after the updates so the answer shows them; a request that changes nothing
        // gets the user as it stands.
        return json::parse(c.exec(user_json_sql("id = $1"), {id}).value(0, 0));
    });
    return auth_json(200, user);
}

} // namespace kelvora::auth
