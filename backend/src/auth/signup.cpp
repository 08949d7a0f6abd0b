/*
 * Handles sign-up, password recovery, resending and the two ways to redeem a mailed secret.
 * signup, recover and resend let prepare_mail store a hashed code and link token inside the
 * as_auth_admin callback, then pass the clear values to deliver once the callback has returned.
 * verify and verify_link hash what the client presents, delete the matching row and mark the
 * address as confirmed; verify also opens a session. The hash formats and kind names must stay the
 * same in both halves.
 */
#include "auth/flow.hpp"
#include "auth/input.hpp"
#include "auth/password.hpp"
#include "auth/user_json.hpp"
#include "http/url.hpp"
#include "log.hpp"

namespace kelvora::auth {

// Returns the request's redirect_to when it lies under the site URL or one of the CORS origins,
// and otherwise the fallback, so a refused target looks the same to the caller as a missing one.
std::string Flow::link_target(const std::string& fallback) {
    auto wanted = req_.param("redirect_to");
    if (!wanted) return fallback;
    // Only back to our own site or the page's origins: never an open redirect.
    auto allowed = [&](const std::string& base) {
        // A matching prefix is not enough, because a longer host name could begin with the same
        // text. The base must be the whole target or be followed by '/', '?' or '#'. An empty base
        // is skipped, since it would be a prefix of everything.
        return !base.empty() && wanted->rfind(base, 0) == 0 &&
               (wanted->size() == base.size() ||
                std::string("/?#").find((*wanted)[base.size()]) != std::string::npos);
    };
    if (allowed(s_.site_url)) return *wanted;
    for (auto& o : s_.cors_origins)
        if (allowed(o)) return *wanted;
    return fallback;
}

// Carries the clear code and link token from the database callback to deliver; the table itself
// receives their hashes.
struct PendingMail {
    std::string to, kind, code, link;
};

// Makes a one-time code (and link token) for the user, honouring the one-mail-per-interval window.
Flow::PendingMail Flow::prepare_mail(db::Connection& c, const std::string& user_id, const std::string& email,
                                     const std::string& kind) {
    // The column name is pasted into the SQL because a parameter cannot name a column. It comes
    // from these two literals, never from the request.
    const char* sent_col = kind == "recovery" ? "recovery_sent_at" : "confirmation_sent_at";
    // A row comes back just while the interval is still running. With an interval of 60 seconds
    // and a mail sent 20 seconds ago, it holds 40. Callers lock or insert the user row first, so
    // two requests for one user cannot both pass this check.
    auto wait =
        c.exec(std::string("select ceil(extract(epoch from (") + sent_col +
                   " + make_interval(secs => $2) - now())))::bigint from auth.users where id = $1 and " +
                   sent_col + " > now() - make_interval(secs => $2)",
               {user_id, std::to_string(s_.email_interval_seconds)});
    if (wait.rows() > 0) {
        long left = std::max(1L, std::stol(wait.value(0, 0)));
        fail(429, "over_email_send_rate_limit",
             "For security purposes, you can only request this after " + std::to_string(left) + " seconds.");
    }
    std::string code = random_digits(6), link = random_token(32);
    // There is one row per user and kind, so a new code replaces the previous one and restarts its
    // lifetime. The user id is hashed together with the code because six digits can easily repeat
    // between users; verify rebuilds the same "id:code" text in SQL. The link token is long enough
    // to be looked up by its own hash.
    c.exec("insert into auth.one_time_tokens (user_id, kind, code_hash, link_hash) values ($1, $2, $3, $4) "
           "on conflict (user_id, kind) do update set code_hash = excluded.code_hash, link_hash = "
           "excluded.link_hash, created_at = now()",
           {user_id, kind, sha256_hex(user_id + ":" + code), sha256_hex(link)});
    // Recorded along with the token, before the mail is sent, so the interval runs from the
    // request and not from the delivery.
    c.exec(std::string("update auth.users set ") + sent_col + " = now() where id = $1", {user_id});
    return {email, kind, code, link};
}

// Runs outside the database callback, so a slow mail server does not hold up the row locks taken
// there. A recovery mail carries just the code, because verify_link accepts confirmation tokens
// alone.
void Flow::deliver(const PendingMail& p) {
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
        // Encoded so that a '&' or '?' inside the target stays part of this one parameter. The
        // target is not checked here: link_target does that when the link is opened.
        if (auto r = req_.param("redirect_to")) link += "&redirect_to=" + http::percent_encode(*r, false);
        m.subject = "Confirme seu e-mail no Kelvora";
        m.text = "Olá,\n\nPara confirmar seu e-mail e ativar sua conta no Kelvora, abra o link abaixo:\n\n" +
                 link + "\n\nOu use o código: " + p.code +
                 "\n\nO link e o código valem por 24 horas.\n"
                 "Se você não criou uma conta, ignore este e-mail.\n";
    }
    try {
        std::string where = ctx_.mailer().send(m);
        log::line("mail: " + p.kind + " e-mail to " + p.to + " -> " + where);
    } catch (const std::exception& e) {
        log::line(std::string("mail: could not send the ") + p.kind + " e-mail to " + p.to + ": " + e.what());
        fail(500, "unexpected_failure",
             p.kind == "recovery" ? "Error sending recovery email" : "Error sending confirmation email");
    }
}

// Creates an account, or repeats the confirmation mail for one that is still unconfirmed. With
// confirmation on, the answer is a user object and no session; with it off, the new user is signed
// in at once.
Response Flow::signup() {
    limit_address("signup");
    if (!s_.signups_enabled) fail(422, "signup_disabled", "Signups not allowed for this instance");
    json body = request_body();
    std::string email = normalise_email(string_field(body, "email"));
    std::string password = string_field(body, "password");
    if (email.empty() || !valid_email(email))
        fail(400, "validation_failed", "Unable to validate email address: invalid format");
    if (password.empty()) fail(400, "validation_failed", "Signup requires a valid password");
    check_password(password);
    // Missing data, or data that is not an object, counts as an empty object and is not an error.
    json data = body.contains("data") && body["data"].is_object() ? body["data"] : json::object();
    check_metadata(data);
    if (s_.email_confirmation) mail_interval(email);
    // Hashed before the database work, so the slow step holds no row lock. It also runs for an
    // e-mail that is already registered, where the result goes unused, which keeps the work alike
    // in both cases.
    std::string hash = hash_password(password);
    std::optional<PendingMail> mail;
    // The callback returns the answer's JSON and leaves any mail to send in the outer variable.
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
                    c.exec("select " + std::string(kUserJson) +
                               " from json_populate_record(null::auth.users, json_build_object("
                               "'id', gen_random_uuid(), 'aud', 'authenticated', 'role', 'authenticated', "
                               "'email', $1::text, 'created_at', now(), 'updated_at', now(), "
                               "'confirmation_sent_at', now(), 'raw_user_meta_data', $2::jsonb, "
                               "'raw_app_meta_data', "
                               "'{\"provider\":\"email\",\"providers\":[\"email\"]}'::jsonb)) u",
                           {email, data.dump()})
                        .value(0, 0));
            }
            // An unconfirmed account gets a new code, but its stored password and metadata stay as
            // they were: the values of this second request are dropped.
            mail = prepare_mail(c, existing.value(0, 0), email, "confirmation");
            return json::parse(c.exec(user_json_sql("id = $1"), {existing.value(0, 0)}).value(0, 0));
        }
        // The third parameter is "true" when confirmation is required, which leaves
        // email_confirmed_at null. Otherwise the address counts as confirmed from the moment of
        // the insert.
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
    // Stays empty for an already confirmed address and when confirmation is off, so nothing is
    // sent then.
    if (mail) deliver(*mail);
    return auth_json(200, out);
}

// Mails a recovery code to a known address. The account need not be confirmed yet, since redeeming
// the code in verify confirms the address as well.
Response Flow::recover() {
    limit_address("recover");
    json body = request_body();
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

// Repeats the sign-up confirmation mail, under the same address limit name as recover. The error
// text lists several types, but signup is the one accepted here.
Response Flow::resend() {
    limit_address("recover");
    json body = request_body();
    std::string email = normalise_email(string_field(body, "email"));
    std::string type = string_field(body, "type");
    if (type != "signup")
        fail(400, "validation_failed", "Missing one of these types: signup, email_change, sms, phone_change");
    if (!valid_email(email))
        fail(400, "validation_failed", "Unable to validate email address: invalid format");
    mail_interval(email);
    auto mail = as_auth_admin([&](db::Connection& c, bool&) -> std::optional<PendingMail> {
        auto u = c.exec(
            "select id from auth.users where email = $1 and email_confirmed_at is null for update", {email});
        // Unknown and already confirmed addresses both end here and get the same empty answer as a
        // mail that was sent.
        if (u.rows() == 0) return std::nullopt;
        return prepare_mail(c, u.value(0, 0), email, "confirmation");
    });
    if (mail) deliver(*mail);
    return auth_json(200, json::object());
}

// Maps the request's type to the kind stored with the token. Several types share "confirmation",
// so a sign-up code can also be redeemed with type "email". An empty result means the type is not
// supported.
std::string Flow::kind_of(const std::string& type) {
    if (type == "recovery") return "recovery";
    if (type == "signup" || type == "email" || type == "invite" || type == "magiclink") return "confirmation";
    return "";
}

// Redeems a code together with its e-mail, or a link token alone, and answers with a new session.
// When both are sent, the link token decides.
Response Flow::verify() {
    limit_address("verify");
    json body = request_body();
    std::string type = string_field(body, "type");
    std::string kind = kind_of(type);
    if (kind.empty()) fail(400, "validation_failed", "Verify requires a verification type");
    std::string email = normalise_email(string_field(body, "email"));
    std::string code = string_field(body, "token"), token_hash = string_field(body, "token_hash");
    if (token_hash.empty() && (email.empty() || code.empty()))
        fail(400, "validation_failed", "Verify requires either a token or a token hash");
    // A six-digit code has just a million values, so attempts are also counted per e-mail,
    // whichever address they come from.
    if (!email.empty()) limit("verify", email, s_.rate_per_email);
    json session = as_auth_admin([&](db::Connection& c, bool&) {
        std::string lifetime = std::to_string(s_.otp_lifetime_seconds);
        // Deleting and checking in one statement makes the secret single-use: of two simultaneous
        // requests, one gets the row and the other finds nothing. The value sent as token_hash is
        // hashed again here, so it has to be the clear link token.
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
        // A wrong, expired or already used secret gets the same answer, as the query cannot tell
        // them apart.
        if (found.rows() == 0) fail(403, "otp_expired", "Token has expired or is invalid");
        std::string id = found.value(0, 0);
        // A code that reached the mailbox also proves the address.
        c.exec("update auth.users set email_confirmed_at = coalesce(email_confirmed_at, now()) where id "
               "= $1",
               {id});
        // Recovery ends in a session too, and with it the user can set a new password through
        // update_user.
        return open_session(c, id, "otp");
    });
    return auth_json(200, session);
}

// Serves the link opened from the mail in a browser. It confirms the address but opens no session,
// so the user still signs in afterwards. A missing token or another kind skips the database and is
// reported like an expired link.
Response Flow::verify_link() {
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
    // The empty fallback means "no permitted target", in which case a small HTML page is shown
    // instead of a redirect.
    std::string target = link_target("");
    if (!target.empty()) {
        auto r = Response::empty(303);
        // The error travels in the fragment, which browsers keep to themselves and leave to the
        // scripts of the target page.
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

} // namespace kelvora::auth
