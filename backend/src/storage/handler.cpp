#include "storage/handler.hpp"

namespace kelvora::storage {

http::Response handle(const http::Request&, api::Context&, std::string_view) {
    return http::Response::json(404, R"({"statusCode":"404","error":"not_found","message":"Not found"})");
}

} // namespace kelvora::storage
