#pragma once
#include "api/context.hpp"
#include "http/message.hpp"

namespace kelvora::api {

// The whole server behind the socket: gateway checks, then auth, REST or storage; CORS and the
// one log line per request.
http::Response route(const http::Request& req, Context& ctx);

} // namespace kelvora::api
