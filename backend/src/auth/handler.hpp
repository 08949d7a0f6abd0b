#pragma once
#include "api/context.hpp"
#include "http/message.hpp"

#include <string_view>

namespace kelvora::auth {

// /auth/v1/<sub>: GoTrue's endpoints as supabase-js calls them. The API key is already checked.
http::Response handle(const http::Request& req, api::Context& ctx, std::string_view sub);

// Auth paths reachable without the API key (e-mailed links).
bool is_open_path(std::string_view sub);

} // namespace kelvora::auth
