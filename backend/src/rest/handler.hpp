#pragma once
#include "api/context.hpp"
#include "api/transaction.hpp"
#include "http/message.hpp"

#include <string_view>

namespace kelvora::rest {

// /rest/v1/<sub>: tables and /rpc/<function>. The caller is already authenticated.
http::Response handle(const http::Request& req, api::Context& ctx, const api::Caller& caller,
                      std::string_view sub);

} // namespace kelvora::rest
