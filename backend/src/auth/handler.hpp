#pragma once
#include "api/context.hpp"
#include "http/message.hpp"

#include <chrono>
#include <optional>
#include <string_view>

namespace kelvora::auth {

// /auth/v1/<sub>: GoTrue's endpoints as supabase-js calls them. The API key is already checked.
http::Response handle(const http::Request& req, api::Context& ctx, std::string_view sub);

// Auth paths reachable without the API key (e-mailed links).
bool is_open_path(std::string_view sub);

// Answers that need neither the database nor a worker (health, settings).
std::optional<http::Response> answer_now(const http::Request& req, api::Context& ctx, std::string_view sub);

// Requests that hash a password: they run on the password threads.
bool hashes_password(const http::Request& req, std::string_view sub);

// How long a sign-in waits before it is tried: an e-mail with a burst of failures slows down.
std::chrono::milliseconds sign_in_delay(const http::Request& req, api::Context& ctx, std::string_view sub);

} // namespace kelvora::auth
