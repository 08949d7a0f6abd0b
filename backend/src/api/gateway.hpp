#pragma once
#include "api/transaction.hpp"
#include "config/settings.hpp"
#include "http/message.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// What the hosted gateway does before a request reaches REST or auth: the API key, the caller's
// token, CORS.
namespace kelvora::api {

// nullopt when the request carries the publishable key (header or `apikey` param); else the 401.
std::optional<http::Response> check_api_key(const http::Request& req, const config::Settings& s);

// The caller of a REST/storage request: the publishable key as bearer (or none) means anon; a user
// JWT is verified. Returns the PostgREST-shaped 401 when the token is bad or expired.
std::variant<Caller, http::Response> caller_of(const http::Request& req, const config::Settings& s, long now);

// Whose line a request waits in: the user of a valid token, else the client's address.
std::string caller_key(const http::Request& req, const config::Settings& s, long now);
std::string caller_key(const Caller& caller, const http::Request& req);

// True when an Authorization header value carries a valid user token (large bodies are let in).
bool trusted_authorization(std::string_view authorization, const config::Settings& s, long now);

// Bearer token of the Authorization header, if any.
std::optional<std::string> bearer(const http::Request& req);

// Adds the CORS headers for an allowed Origin; answers preflights.
void add_cors(const http::Request& req, http::Response& res, const config::Settings& s);
http::Response preflight(const http::Request& req);

} // namespace kelvora::api
