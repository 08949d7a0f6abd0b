#pragma once
#include "http/message.hpp"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace kelvora::http {

using Handler = std::function<Response(const Request&)>;

struct ServerOptions {
    std::string address = "127.0.0.1";
    unsigned short port = 54321;
    size_t body_limit = 12 * 1024 * 1024;
    size_t threads = 8;            // loop threads; handlers run on them and block on the database
    int idle_timeout_seconds = 30; // keep-alive connections and slow clients
};

// Boost.Beast HTTP/1.1 server: keep-alive, body limit, timeouts. Handlers run on the loop's threads,
// one connection's requests in order on its strand.
class Server {
  public:
    Server(ServerOptions options, Handler handler);
    ~Server();
    // Runs until stop(); returns after in-flight requests have been answered.
    void run();
    // Stops accepting, lets in-flight requests finish (thread-safe, signal-loop safe).
    void stop();
    unsigned short port() const;

  private:
    void accept();
    ServerOptions options_;
    Handler handler_;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::atomic<int> in_flight_{0};
    std::atomic<bool> stopping_{false};
    friend class Session;
};

} // namespace kelvora::http
