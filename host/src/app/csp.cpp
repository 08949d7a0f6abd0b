#include "app/csp.hpp"

#include "app/url.hpp"

namespace kelvora::app {

std::string content_security_policy(std::string_view backend_url) {
    std::string backend_http;
    std::string backend_ws;
    if (const auto origin = http_origin(backend_url)) {
        backend_http = " " + *origin;
        // http -> ws, https -> wss: same host and port.
        backend_ws = " ws" + origin->substr(4);
    }
    return "default-src 'self'; connect-src 'self'" + backend_http + backend_ws +
           "; font-src 'self' data:; img-src 'self' data: blob:" + backend_http +
           "; style-src 'self' 'unsafe-inline'";
}

} // namespace kelvora::app
