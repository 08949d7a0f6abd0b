#pragma once
#include "http/message.hpp"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace kelvora::http {

// Answers a request exactly once, from any thread.
using Reply = std::function<void(Response)>;
// Takes a request and answers it, now or later (handlers that block run elsewhere).
using Handler = std::function<void(Request, Reply)>;

struct ServerOptions {
    std::string address = "127.0.0.1";
    unsigned short port = 54321;
    size_t io_threads = 2;                    // socket work only: handlers never block them
    size_t body_limit = 12 * 1024 * 1024;     // for a caller with a valid user token
    size_t untrusted_body_limit = 256 * 1024; // before that: sign-in, sign-up, anonymous calls
    size_t header_limit = 64 * 1024;
    size_t max_connections = 512;
    int idle_timeout_seconds = 30; // keep-alive wait, and the whole header of a request
    int body_timeout_seconds = 120;
    // True when the Authorization header carries a valid user token: only then the large body limit.
    std::function<bool(std::string_view authorization)> trusted;
};

class Session;

// Boost.Beast HTTP/1.1 server: keep-alive, limits as bytes arrive, timeouts, a connection cap that
// closes idle keep-alive connections first, and a back-off when the process runs out of descriptors.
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
    friend class Session;
    void accept();
    // Closes the connection idle longest, if one has been idle `at_least`; false when none was.
    bool shed_idle(std::chrono::milliseconds at_least);
    void resume_accept_locked();
    std::list<std::weak_ptr<Session>>::iterator enrol(const std::shared_ptr<Session>& s);
    void leave(std::list<std::weak_ptr<Session>>::iterator it);

    ServerOptions options_;
    Handler handler_;
    // Before the loop: handlers it still holds when destroyed end sessions, which leave this list.
    std::mutex sessions_mutex_;
    std::list<std::weak_ptr<Session>> sessions_;
    size_t session_count_ = 0;
    bool accept_paused_ = false; // at the cap with nothing idle: resumed when a connection ends
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer backoff_; // out of descriptors
    boost::asio::steady_timer retry_;   // at the connection cap
    std::atomic<int> in_flight_{0};
    std::atomic<bool> stopping_{false};
};

} // namespace kelvora::http
