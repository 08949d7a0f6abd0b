#pragma once
#include <string_view>

#include "api/context.hpp"
#include "api/error.hpp"
#include "api/transaction.hpp"
#include "http/message.hpp"

namespace kelvora::rest {

// /rest/v1/<sub>: tables and /rpc/<function>. The caller is already authenticated.
http::Response handle(const http::Request& req, api::Context& ctx, const api::Caller& caller, std::string_view sub);

// A database error as PostgREST answers it (status table, 401 with WWW-Authenticate for anon).
http::Response database_error(const db::PgError& e, bool anon);
http::Response api_error(const api::ApiError& e);

} // namespace kelvora::rest
