#pragma once
#include "api/context.hpp"
#include "api/error.hpp"
#include "api/transaction.hpp"
#include "http/message.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// One auth request as the endpoints see it: the request, the shared state and the helpers every flow
// uses. The flows live apart: tokens and sessions (tokens.cpp), sign-up and mailed codes (signup.cpp),
// the signed-in user (user.cpp).
namespace kelvora::auth {

using api::fail;
using http::Request;
using http::Response;
using nlohmann::json;

inline constexpr const char* kAuthApiVersion = "2024-01-01";

// GoTrue's answer: JSON with the API version header.
Response auth_json(int status, const json& body);

// GoTrue's error body: its code twice and the message as `msg`, plus any details of the case.
Response auth_error(const api::ApiError& e);

long now_seconds();

class Flow {
  public:
    Flow(const Request& req, api::Context& ctx) : req_(req), ctx_(ctx), s_(ctx.settings()) {}

    // tokens.cpp
    Response password_grant();
    Response refresh_grant();
    Response logout();
    // signup.cpp
    Response signup();
    Response recover();
    Response resend();
    Response verify();
    Response verify_link();
    // user.cpp
    Response get_user();
    Response update_user();

  private:
    template <class F> auto as_auth_admin(F&& fn) {
        api::Caller admin{"supabase_auth_admin", json::object()};
        api::TxOptions opts{false, s_.statement_timeout_ms, "auth"};
        return api::in_transaction(ctx_.pool(), admin, req_, opts, std::forward<F>(fn));
    }

    // flow.cpp
    json request_body();
    void limit(const std::string& kind, const std::string& key, long per_window);
    void limit_address(const std::string& kind);
    void check_password(const std::string& password);
    void check_metadata(const json& data);
    void mail_interval(const std::string& email);
    json claims_for(const json& user, const std::string& session_id, const std::string& method, long iat);
    json token_response(const json& user, const std::string& session_id, const std::string& refresh,
                        const std::string& method);
    std::string new_refresh_token(db::Connection& c, const std::string& session_id,
                                  const std::string& user_id, const std::optional<std::string>& parent_hash);
    json open_session(db::Connection& c, const std::string& user_id, const std::string& method);

    // signup.cpp
    struct PendingMail {
        std::string to, kind, code, link;
    };
    std::string link_target(const std::string& fallback);
    PendingMail prepare_mail(db::Connection& c, const std::string& user_id, const std::string& email,
                             const std::string& kind);
    void deliver(const PendingMail& p);
    static std::string kind_of(const std::string& type);

    // user.cpp
    json authenticated_claims();
    json current_user(db::Connection& c, const json& claims);

    const Request& req_;
    api::Context& ctx_;
    const config::Settings& s_;
};

} // namespace kelvora::auth
