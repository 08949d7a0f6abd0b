#pragma once
#include "api/context.hpp"
#include "http/message.hpp"

#include <string_view>

namespace kelvora::storage {

// /storage/v1/<sub>: upload, signed URLs, signed download, removal.
http::Response handle(const http::Request& req, api::Context& ctx, std::string_view sub);

// A download through a signed URL: its token is the authority, no API key needed (shared links).
bool is_signed_download(const http::Request& req, std::string_view sub);

} // namespace kelvora::storage
