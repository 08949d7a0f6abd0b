#pragma once
#include "api/context.hpp"
#include "http/message.hpp"

#include <string_view>

namespace kelvora::storage {

// /storage/v1/<sub>: upload, signed URLs, signed download, removal.
http::Response handle(const http::Request& req, api::Context& ctx, std::string_view sub);

} // namespace kelvora::storage
