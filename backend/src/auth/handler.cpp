#include "auth/handler.hpp"

#include "api/gateway.hpp"
#include "api/transaction.hpp"
#include "auth/jwt.hpp"
#include "auth/metadata.hpp"
#include "auth/password.hpp"
#include "auth/refresh_rule.hpp"
#include "http/json_depth.hpp"
#include "http/url.hpp"
#include "log.hpp"

#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>

namespace kelvora::auth {

using http::Request;
using http::Response;
using nlohmann::json;

namespace {

constexpr const char* kApiVersion = "2024-01-01";

// GoTrue's error: the status, a stable code and its exact message.
struct AuthError {
    int status;
    std::string code, message;
    json extra = json::object();
};

Response auth_json(int status, const json& body) {
    auto r = Response::json(status, body.dump(-1, ' ', false, json::error_handler_t::replace));
    r.set("X-Supabase-Api-Version", kApiVersion);
    return r;
}

Response auth_error(const AuthError& e) {
    json body = e.extra;
    body["code"] = e.code;
    body["error_code"] = e.code;
    body["msg"] = e.message;
    return auth_json(e.status, body);
}

[[noreturn]] void fail(int status, std::string code, std::string message, json extra = json::object()) {
    throw AuthError{status, std::move(code), std::move(message), std::move(extra)};
}

long now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The user as GoTrue renders it; `u` is auth.users.
constexpr const char* kUserJson = R"SQL(json_build_object(
  'id', u.id, 'aud', coalesce(u.aud, 'authenticated'), 'role', coalesce(u.role, 'authenticated'),
  'email', u.email, 'phone', '', 'email_confirmed_at', u.email_confirmed_at, 'confirmed_at', u.email_confirmed_at,
  'confirmation_sent_at', u.confirmation_sent_at, 'recovery_sent_at', u.recovery_sent_at, 'last_sign_in_at', u.last_sign_in_at,
  'app_metadata', coalesce(u.raw_app_meta_data, '{}'), 'user_metadata', coalesce(u.raw_user_meta_data, '{}'),
  'identities', json_build_array(json_build_object(
     'identity_id', u.id, 'id', u.id, 'user_id', u.id, 'provider', 'email', 'email', u.email,
     'identity_data', json_build_object('sub', u.id, 'email', u.email, 'email_verified', u.email_confirmed_at is not null, 'phone_verified', false),
     'created_at', u.created_at, 'updated_at', u.updated_at, 'last_sign_in_at', u.last_sign_in_at)),
  'created_at', u.created_at, 'updated_at', u.updated_at, 'is_anonymous', false)::text)SQL";

std::string user_json_sql(const std::string& where) {
    return std::string("select ") + kUserJson + " from auth.users u where " + where;
}

json body_of(const Request& req) {
    if (req.body.empty()) return json::object();
    auto j = json::parse(req.body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) fail(400, "bad_json", "Could not parse request body as JSON");
    return j;
}

std::string string_field(const json& j, const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string normalise_email(std::string e) {
    while (!e.empty() && e.front() == ' ')
        e.erase(0, 1);
    while (!e.empty() && e.back() == ' ')
        e.pop_back();
    for (auto& c : e)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

bool valid_email(const std::string& e) {
    if (e.size() > 255) return false;
    auto at = e.find('@');
    if (at == std::string::npos || at == 0 || e.find('@', at + 1) != std::string::npos) return false;
    auto domain = e.substr(at + 1);
    auto dot = domain.find('.');
    if (dot == std::string::npos || dot == 0 || domain.back() == '.') return false;
    for (unsigned char c : e)
        if (c <= ' ' || c == '<' || c == '>' || c == ',' || c == ';' || c == '"' || c == '\\' || c == 127)
            return false;
    return true;
}

class Auth {
  public:
    Auth(const Request& req, api::Context& ctx) : req_(req), ctx_(ctx), s_(ctx.settings()) {}

    Response dispatch(std::string_view sub) {
        const std::string& m = req_.method;
        if (sub == "signup" && m == "POST") return signup();
        if (sub == "token" && m == "POST") {
            auto grant = req_.param("grant_type").value_or("");
            if (grant == "password") return password_grant();
            if (grant == "refresh_token") return refresh_grant();
            fail(400, "unsupported_grant_type", "unsupported_grant_type");
        }
        if (sub == "logout" && m == "POST") return logout();
        if (sub == "user" && m == "GET") return get_user();
        if (sub == "user" && m == "PUT") return update_user();
        if (sub == "recover" && m == "POST") return recover();
        if (sub == "resend" && m == "POST") return resend();
        if (sub == "verify" && m == "POST") return verify();
        if (sub == "verify" && m == "GET") return verify_link();
        fail(404, "not_found", "Not found");
    }

  private:
    template <class F> auto as_auth_admin(F&& fn) {
        api::Caller admin{"supabase_auth_admin", json::object()};
        api::TxOptions opts{false, s_.statement_timeout_ms, "auth"};
        return api::in_transaction(ctx_.pool(), admin, req_, opts, std::forward<F>(fn));
    }

    void limit(const std::string& kind, const std::string& key, long per_window) {
        if (!ctx_.limiter().allow(kind + ":" + key, per_window, std::chrono::seconds(s_.rate_window_seconds)))
            fail(429, "over_request_rate_limit", "Request rate limit reached");
    }
    void limit_address(const std::string& kind) { limit(kind, req_.peer, s_.rate_per_address); }

    void check_password(const std::string& password) {
        // Counted in characters, not bytes.
        size_t chars = 0;
        for (unsigned char c : password)
            chars += (c & 0xC0) != 0x80;
        if (chars < s_.password_min_length)
            fail(422, "weak_password",
                 "Password should be at least " + std::to_string(s_.password_min_length) + " characters.",
                 {{"weak_password", {{"reasons", {"length"}}}}});
    }

    void check_metadata(const json& data) {
        if (!metadata_fits(data))
            fail(422, "validation_failed",
                 "User metadata is too large: at most " + std::to_string(kMaxUserMetadataBytes / 1024) +
                     " KiB");
    }

    // One mail per address per interval, counted for every address asked about, known or not: the
    // answer must not tell which e-mails have accounts. (The users table keeps the same rule across
    // restarts for the known ones.)
    void mail_interval(const std::string& email) {
        if (s_.email_interval_seconds <= 0) return;
        if (!ctx_.limiter().allow("mail:" + email, 1, std::chrono::seconds(s_.email_interval_seconds)))
            fail(429, "over_email_send_rate_limit",
                 "For security purposes, you can only request this after " +
                     std::to_string(s_.email_interval_seconds) + " seconds.");
    }

    json claims_for(const json& user, const std::string& session_id, const std::string& method, long iat) {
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

    json token_response(const json& user, const std::string& session_id, const std::string& refresh,
                        const std::string& method) {
        long iat = now_seconds();
        return {{"access_token", sign_hs256(claims_for(user, session_id, method, iat), s_.jwt_secret)},
                {"token_type", "bearer"},
                {"expires_in", s_.jwt_expiry_seconds},
                {"expires_at", iat + s_.jwt_expiry_seconds},
                {"refresh_token", refresh},
                {"user", user}};
    }

    std::string new_refresh_token(db::Connection& c, const std::string& session_id,
                                  const std::string& user_id, const std::optional<std::string>& parent_hash) {
        std::string token = random_token(32);
        c.exec("insert into auth.refresh_tokens (token_hash, parent_hash, session_id, user_id) values ($1, "
               "$2, $3, $4)",
               {sha256_hex(token), parent_hash, session_id, user_id});
        return token;
    }

    // A new session for a user whose identity was just proven; returns the token response.
    json open_session(db::Connection& c, const std::string& user_id, const std::string& method) {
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

    std::string link_target(const std::string& fallback) {
        auto wanted = req_.param("redirect_to");
        if (!wanted) return fallback;
        // Only back to our own site or the page's origins: never an open redirect.
        auto allowed = [&](const std::string& base) {
            return !base.empty() && wanted->rfind(base, 0) == 0 &&
                   (wanted->size() == base.size() ||
                    std::string("/?#").find((*wanted)[base.size()]) != std::string::npos);
        };
        if (allowed(s_.site_url)) return *wanted;
        for (auto& o : s_.cors_origins)
            if (allowed(o)) return *wanted;
        return fallback;
    }

    struct PendingMail {
        std::string to, kind, code, link;
    };

    // Makes a one-time code (and link token) for the user, honouring the one-mail-per-interval window.
    PendingMail prepare_mail(db::Connection& c, const std::string& user_id, const std::string& email,
                             const std::string& kind) {
        const char* sent_col = kind == "recovery" ? "recovery_sent_at" : "confirmation_sent_at";
        auto wait =
            c.exec(std::string("select ceil(extract(epoch from (") + sent_col +
                       " + make_interval(secs => $2) - now())))::bigint from auth.users where id = $1 and " +
                       sent_col + " > now() - make_interval(secs => $2)",
                   {user_id, std::to_string(s_.email_interval_seconds)});
        if (wait.rows() > 0) {
            long left = std::max(1L, std::stol(wait.value(0, 0)));
            fail(429, "over_email_send_rate_limit",
                 "For security purposes, you can only request this after " + std::to_string(left) +
                     " seconds.");
        }
        std::string code = random_digits(6), link = random_token(32);
        c.exec(
            "insert into auth.one_time_tokens (user_id, kind, code_hash, link_hash) values ($1, $2, $3, $4) "
            "on conflict (user_id, kind) do update set code_hash = excluded.code_hash, link_hash = "
            "excluded.link_hash, created_at = now()",
            {user_id, kind, sha256_hex(user_id + ":" + code), sha256_hex(link)});
        c.exec(std::string("update auth.users set ") + sent_col + " = now() where id = $1", {user_id});
        return {email, kind, code, link};
    }

    void deliver(const PendingMail& p) {
        mail::Mail m;
        m.to = p.to;
        if (p.kind == "recovery") {
            m.subject = "Código para redefinir sua senha do Kelvora";
            m.text = "Olá,\n\nRecebemos um pedido para redefinir a senha da sua conta no Kelvora.\n\n"
                     "Seu código: " +
                     p.code +
                     "\n\nEle vale por 24 horas e só pode ser usado uma vez.\n"
                     "Se não foi você quem pediu, ignore este e-mail: sua senha continua a mesma.\n";
        } else {
            std::string link = s_.public_url + "/auth/v1/verify?token=" + p.link + "&type=signup";
            if (auto r = req_.param("redirect_to")) link += "&redirect_to=" + http::percent_encode(*r, false);
            m.subject = "Confirme seu e-mail no Kelvora";
            m.text =
                "Olá,\n\nPara confirmar seu e-mail e ativar sua conta no Kelvora, abra o link abaixo:\n\n" +
                link + "\n\nOu use o código: " + p.code +
                "\n\nO link e o código valem por 24 horas.\n"
                "Se você não criou uma conta, ignore este e-mail.\n";
        }
        try {
            std::string where = ctx_.mailer().send(m);
            log::line("mail: " + p.kind + " e-mail to " + p.to + " -> " + where);
        } catch (const std::exception& e) {
            log::line(std::string("mail: could not send the ") + p.kind + " e-mail to " + p.to + ": " +
                      e.what());
            fail(500, "unexpected_failure",
                 p.kind == "recovery" ? "Error sending recovery email" : "Error sending confirmation email");
        }
    }

    Response signup() {
        limit_address("signup");
        if (!s_.signups_enabled) fail(422, "signup_disabled", "Signups not allowed for this instance");
        json body = body_of(req_);
        std::string email = normalise_email(string_field(body, "email"));
        std::string password = string_field(body, "password");
        if (email.empty() || !valid_email(email))
            fail(400, "validation_failed", "Unable to validate email address: invalid format");
        if (password.empty()) fail(400, "validation_failed", "Signup requires a valid password");
        check_password(password);
        json data = body.contains("data") && body["data"].is_object() ? body["data"] : json::object();
        check_metadata(data);
        if (s_.email_confirmation) mail_interval(email);
        std::string hash = hash_password(password);
        std::optional<PendingMail> mail;
        json out = as_auth_admin([&](db::Connection& c, bool&) -> json {
            auto existing = c.exec("select id, email_confirmed_at is not null, " + std::string(kUserJson) +
                                       " from auth.users u where email = $1 for update",
                                   {email});
            if (existing.rows() > 0) {
                if (!s_.email_confirmation) fail(422, "user_already_exists", "User already registered");
                if (existing.value(0, 1) == "t") {
                    // Confirmed already: answer exactly like a new sign-up (a made-up user of
                    // this moment, with an identity), revealing nothing.
                    return json::parse(
                        c.exec(
                             "select " + std::string(kUserJson) +
                                 " from json_populate_record(null::auth.users, json_build_object("
                                 "'id', gen_random_uuid(), 'aud', 'authenticated', 'role', 'authenticated', "
                                 "'email', $1::text, 'created_at', now(), 'updated_at', now(), "
                                 "'confirmation_sent_at', now(), 'raw_user_meta_data', $2::jsonb, "
                                 "'raw_app_meta_data', "
                                 "'{\"provider\":\"email\",\"providers\":[\"email\"]}'::jsonb)) u",
                             {email, data.dump()})
                            .value(0, 0));
                }
                mail = prepare_mail(c, existing.value(0, 0), email, "confirmation");
                return json::parse(c.exec(user_json_sql("id = $1"), {existing.value(0, 0)}).value(0, 0));
            }
            auto id = c.exec("insert into auth.users (aud, role, email, encrypted_password, "
                             "email_confirmed_at, raw_app_meta_data, "
                             "raw_user_meta_data) values ('authenticated', 'authenticated', $1, $2, "
                             "case when $3 then null else now() end, "
                             "'{\"provider\":\"email\",\"providers\":[\"email\"]}', $4::jsonb) "
                             "returning id",
                             {email, hash, s_.email_confirmation ? "true" : "false", data.dump()})
                          .value(0, 0);
            if (s_.email_confirmation) {
                mail = prepare_mail(c, id, email, "confirmation");
                return json::parse(c.exec(user_json_sql("id = $1"), {id}).value(0, 0));
            }
            return open_session(c, id, "password");
        });
        if (mail) deliver(*mail);
        return auth_json(200, out);
    }

    Response password_grant() {
        limit_address("token");
        json body = body_of(req_);
        std::string email = normalise_email(string_field(body, "email"));
        std::string password = string_field(body, "password");
        if (email.empty() || password.empty()) fail(400, "validation_failed", "missing email or phone");
        auto& throttle = ctx_.sign_ins();
        if (throttle.refused(email, req_.peer, SignInThrottle::Clock::now()))
            fail(429, "over_request_rate_limit", "Request rate limit reached");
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
        throttle.succeeded(email, req_.peer);
        if (found.value(0, 2) != "t") fail(400, "email_not_confirmed", "Email not confirmed");
        if (found.value(0, 3) == "t") fail(400, "user_banned", "User is banned");
        std::string id = found.value(0, 0);
        return auth_json(
            200, as_auth_admin([&](db::Connection& c, bool&) { return open_session(c, id, "password"); }));
    }

    Response refresh_grant() {
        limit_address("refresh");
        json body = body_of(req_);
        std::string token = string_field(body, "refresh_token");
        if (token.empty())
            fail(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
        std::string hash = sha256_hex(token);
        // The family revocation must stick even though the answer is an error: the outcome is returned.
        auto outcome = as_auth_admin([&](db::Connection& c, bool&) -> std::variant<json, AuthError> {
            auto rt =
                c.exec("select session_id, user_id, revoked, updated_at > now() - make_interval(secs => $2) "
                       "from auth.refresh_tokens where token_hash = $1 for update",
                       {hash, std::to_string(s_.refresh_reuse_seconds)});
            if (rt.rows() == 0)
                return AuthError{400, "refresh_token_not_found",
                                 "Invalid Refresh Token: Refresh Token Not Found"};
            std::string session = rt.value(0, 0), user_id = rt.value(0, 1);
            std::string parent = hash;
            if (rt.value(0, 2) == "t") {
                auto active = c.exec("select token_hash from auth.refresh_tokens where "
                                     "session_id = $1 and not revoked "
                                     "order by id desc limit 1 for update",
                                     {session});
                if (refresh_rule(true, rt.value(0, 3) == "t", active.rows() > 0) == Refresh::RevokeFamily) {
                    c.exec("update auth.refresh_tokens set revoked = true, updated_at = now() where "
                           "session_id = $1",
                           {session});
                    return AuthError{400, "refresh_token_already_used",
                                     "Invalid Refresh Token: Already Used"};
                }
                // The client lost the last answer: the active token is replaced by a fresh one.
                parent = active.value(0, 0);
            }
            c.exec("update auth.refresh_tokens set revoked = true, updated_at = now() where token_hash = $1",
                   {parent});
            c.exec("update auth.sessions set updated_at = now() where id = $1", {session});
            std::string fresh = new_refresh_token(c, session, user_id, parent);
            auto user = c.exec(user_json_sql("id = $1 and coalesce(banned_until <= now(), true)"), {user_id});
            if (user.rows() == 0)
                return AuthError{400, "session_not_found", "Invalid Refresh Token: No Valid Session Found"};
            return token_response(json::parse(user.value(0, 0)), session, fresh, "token_refresh");
        });
        if (auto* e = std::get_if<AuthError>(&outcome)) return auth_error(*e);
        return auth_json(200, std::get<json>(outcome));
    }

    // The signed-in caller of /user and /logout: the JWT, its user and its session must be valid.
    json authenticated_claims() {
        auto token = api::bearer(req_);
        if (!token) fail(401, "no_authorization", "This endpoint requires a valid Bearer token");
        auto v = verify_hs256(*token, s_.jwt_secret, now_seconds());
        if (auto* e = std::get_if<JwtError>(&v)) {
            std::string reason = e->kind == JwtError::Kind::Expired
                                     ? "token has invalid claims: token is expired"
                                     : "token is malformed or its signature is invalid";
            fail(403, "bad_jwt", "invalid JWT: unable to parse or verify signature, " + reason);
        }
        json claims = std::get<json>(v);
        if (!claims.contains("sub") || !claims["sub"].is_string() ||
            claims.value("role", json("")) != "authenticated")
            fail(403, "bad_jwt",
                 "invalid JWT: unable to parse or verify signature, token has invalid claims");
        return claims;
    }

    // Checks that the user and session of the claims still exist; returns the user JSON.
    json current_user(db::Connection& c, const json& claims) {
        std::string sub = claims["sub"];
        auto user = c.exec(user_json_sql("id::text = $1"), {sub});
        if (user.rows() == 0) fail(403, "user_not_found", "User from sub claim in JWT does not exist");
        if (claims.contains("session_id") && claims["session_id"].is_string()) {
            auto s = c.exec("select 1 from auth.sessions where id::text = $1",
                            {claims["session_id"].get<std::string>()});
            if (s.rows() == 0)
                fail(403, "session_not_found", "Session from session_id claim in JWT does not exist");
        }
        return json::parse(user.value(0, 0));
    }

    Response get_user() {
        json claims = authenticated_claims();
        return auth_json(200,
                         as_auth_admin([&](db::Connection& c, bool&) { return current_user(c, claims); }));
    }

    Response update_user() {
        json claims = authenticated_claims();
        json body = body_of(req_);
        std::string password = string_field(body, "password");
        if (body.contains("email") && body["email"].is_string() &&
            !body["email"].get<std::string>().empty()) {
            // E-mail changes need a confirmation round trip this server does not offer.
            fail(422, "email_change_not_supported", "Email changes are not supported by this server");
        }
        if (!password.empty()) check_password(password);
        if (body.contains("data") && body["data"].is_object()) check_metadata(body["data"]);
        json user = as_auth_admin([&](db::Connection& c, bool&) {
            json u = current_user(c, claims);
            std::string id = u["id"];
            if (!password.empty()) {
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
            if (body.contains("data") && body["data"].is_object())
                c.exec("update auth.users set raw_user_meta_data = coalesce(raw_user_meta_data, '{}') || "
                       "$2::jsonb, updated_at = now() "
                       "where id = $1",
                       {id, body["data"].dump()});
            return json::parse(c.exec(user_json_sql("id = $1"), {id}).value(0, 0));
        });
        return auth_json(200, user);
    }

    Response logout() {
        json claims;
        try {
            claims = authenticated_claims();
        } catch (const AuthError& e) {
            return auth_error(e);
        }
        std::string scope = req_.param("scope").value_or("global");
        std::optional<std::string> session;
        if (claims.contains("session_id") && claims["session_id"].is_string())
            session = claims["session_id"].get<std::string>();
        std::string sub = claims["sub"];
        as_auth_admin([&](db::Connection& c, bool&) {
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
        r.set("X-Supabase-Api-Version", kApiVersion);
        return r;
    }

    Response recover() {
        limit_address("recover");
        json body = body_of(req_);
        std::string email = normalise_email(string_field(body, "email"));
        if (email.empty()) fail(400, "validation_failed", "Password recovery requires an email");
        if (!valid_email(email))
            fail(400, "validation_failed", "Unable to validate email address: invalid format");
        mail_interval(email);
        auto mail = as_auth_admin([&](db::Connection& c, bool&) -> std::optional<PendingMail> {
            auto u = c.exec("select id from auth.users where email = $1 for update", {email});
            if (u.rows() == 0) return std::nullopt; // same answer for unknown addresses
            return prepare_mail(c, u.value(0, 0), email, "recovery");
        });
        if (mail) deliver(*mail);
        return auth_json(200, json::object());
    }

    Response resend() {
        limit_address("recover");
        json body = body_of(req_);
        std::string email = normalise_email(string_field(body, "email"));
        std::string type = string_field(body, "type");
        if (type != "signup")
            fail(400, "validation_failed",
                 "Missing one of these types: signup, email_change, sms, phone_change");
        if (!valid_email(email))
            fail(400, "validation_failed", "Unable to validate email address: invalid format");
        mail_interval(email);
        auto mail = as_auth_admin([&](db::Connection& c, bool&) -> std::optional<PendingMail> {
            auto u =
                c.exec("select id from auth.users where email = $1 and email_confirmed_at is null for update",
                       {email});
            if (u.rows() == 0) return std::nullopt;
            return prepare_mail(c, u.value(0, 0), email, "confirmation");
        });
        if (mail) deliver(*mail);
        return auth_json(200, json::object());
    }

    static std::string kind_of(const std::string& type) {
        if (type == "recovery") return "recovery";
        if (type == "signup" || type == "email" || type == "invite" || type == "magiclink")
            return "confirmation";
        return "";
    }

    Response verify() {
        limit_address("verify");
        json body = body_of(req_);
        std::string type = string_field(body, "type");
        std::string kind = kind_of(type);
        if (kind.empty()) fail(400, "validation_failed", "Verify requires a verification type");
        std::string email = normalise_email(string_field(body, "email"));
        std::string code = string_field(body, "token"), token_hash = string_field(body, "token_hash");
        if (token_hash.empty() && (email.empty() || code.empty()))
            fail(400, "validation_failed", "Verify requires either a token or a token hash");
        if (!email.empty()) limit("verify", email, s_.rate_per_email);
        json session = as_auth_admin([&](db::Connection& c, bool&) {
            std::string lifetime = std::to_string(s_.otp_lifetime_seconds);
            db::Result found =
                token_hash.empty()
                    ? c.exec("delete from auth.one_time_tokens t using auth.users u where u.id = t.user_id "
                             "and u.email = $1 and t.kind = $2 "
                             "and t.code_hash = encode(sha256(convert_to(u.id::text || ':' || $3, 'UTF8')), "
                             "'hex') "
                             "and t.created_at > now() - make_interval(secs => $4) returning t.user_id",
                             {email, kind, code, lifetime})
                    : c.exec("delete from auth.one_time_tokens t where t.link_hash = $1 and t.kind = $2 "
                             "and t.created_at > now() - make_interval(secs => $3) returning t.user_id",
                             {sha256_hex(token_hash), kind, lifetime});
            if (found.rows() == 0) fail(403, "otp_expired", "Token has expired or is invalid");
            std::string id = found.value(0, 0);
            // A code that reached the mailbox also proves the address.
            c.exec("update auth.users set email_confirmed_at = coalesce(email_confirmed_at, now()) where id "
                   "= $1",
                   {id});
            return open_session(c, id, "otp");
        });
        return auth_json(200, session);
    }

    Response verify_link() {
        std::string token = req_.param("token").value_or("");
        std::string kind = kind_of(req_.param("type").value_or(""));
        bool ok = false;
        if (!token.empty() && kind == "confirmation") {
            ok = as_auth_admin([&](db::Connection& c, bool&) {
                auto found =
                    c.exec("delete from auth.one_time_tokens where link_hash = $1 and kind = 'confirmation' "
                           "and created_at > now() - make_interval(secs => $2) returning user_id",
                           {sha256_hex(token), std::to_string(s_.otp_lifetime_seconds)});
                if (found.rows() == 0) return false;
                c.exec("update auth.users set email_confirmed_at = coalesce(email_confirmed_at, now()) where "
                       "id = $1",
                       {found.value(0, 0)});
                return true;
            });
        }
        std::string target = link_target("");
        if (!target.empty()) {
            auto r = Response::empty(303);
            r.set("Location", ok ? target
                                 : target + "#error=access_denied&error_code=otp_expired&error_description="
                                            "Email+link+is+invalid+or+has+expired");
            return r;
        }
        auto r = Response::empty(ok ? 200 : 403);
        r.set("Content-Type", "text/html; charset=utf-8");
        r.body = std::string("<!doctype html><html lang=\"pt-BR\"><meta "
                             "charset=\"utf-8\"><title>Kelvora</title><body><p>") +
                 (ok ? "E-mail confirmado. Volte ao Kelvora e entre com seu e-mail e senha."
                     : "Este link é inválido ou expirou. Peça um novo e-mail de confirmação no Kelvora.") +
                 "</p></body></html>";
        return r;
    }

    const Request& req_;
    api::Context& ctx_;
    const config::Settings& s_;
};

} // namespace

bool is_open_path(std::string_view sub) {
    return sub == "verify" || sub == "callback" || sub == "authorize";
}

Response handle(const Request& req, api::Context& ctx, std::string_view sub) {
    try {
        return Auth(req, ctx).dispatch(sub);
    } catch (const AuthError& e) {
        return auth_error(e);
    } catch (const db::PgError& e) {
        log::line("auth: database error " + e.sqlstate + ": " + e.message);
        // Unreachable database: temporary, as REST says too.
        if (e.connection_lost || e.sqlstate.rfind("08", 0) == 0)
            return auth_error({503, "unexpected_failure", "Database unavailable, try again in a moment"});
        return auth_error({500, "unexpected_failure", "Database error"});
    } catch (const std::exception& e) {
        log::line(std::string("auth: ") + e.what());
        return auth_error({500, "unexpected_failure", "Unexpected failure"});
    }
}

std::optional<Response> answer_now(const Request& req, api::Context& ctx, std::string_view sub) {
    const auto& s = ctx.settings();
    if (sub == "health" && (req.method == "GET" || req.method == "HEAD"))
        return auth_json(200, {{"version", "v2.170.0"},
                               {"name", "GoTrue"},
                               {"description", "GoTrue is a user registration and authentication API"}});
    if (sub == "settings" && req.method == "GET")
        return auth_json(200, {{"external", {{"email", true}, {"phone", false}}},
                               {"disable_signup", !s.signups_enabled},
                               {"mailer_autoconfirm", !s.email_confirmation},
                               {"phone_autoconfirm", false},
                               {"sms_provider", ""}});
    return std::nullopt;
}

bool hashes_password(const Request& req, std::string_view sub) {
    return (sub == "signup" && req.method == "POST") || (sub == "user" && req.method == "PUT") ||
           (sub == "token" && req.method == "POST" && req.param("grant_type") == "password");
}

std::chrono::milliseconds sign_in_delay(const Request& req, api::Context& ctx, std::string_view sub) {
    if (sub != "token" || req.param("grant_type") != "password" || !http::json_depth_within(req.body))
        return std::chrono::milliseconds(0);
    auto body = json::parse(req.body, nullptr, false);
    if (!body.is_object()) return std::chrono::milliseconds(0);
    return ctx.sign_ins().delay(normalise_email(string_field(body, "email")), SignInThrottle::Clock::now());
}

} // namespace kelvora::auth
