#include "http/server.hpp"

#include "http/url.hpp"

#include <algorithm>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace kelvora::http {

namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

std::optional<Request> to_request(const bhttp::request<bhttp::string_body>& in, const std::string& peer) {
    Request r;
    r.method = std::string(in.method_string());
    std::string_view target(in.target().data(), in.target().size());
    auto q = target.find('?');
    r.raw_path = std::string(target.substr(0, q));
    auto path = percent_decode(r.raw_path, false);
    if (!path) return std::nullopt;
    r.path = std::move(*path);
    if (q != std::string_view::npos) {
        auto query = parse_query(target.substr(q + 1));
        if (!query) return std::nullopt;
        r.query = std::move(*query);
    }
    for (auto& f : in) {
        std::string name(f.name_string());
        for (auto& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value(f.value());
        auto [it, inserted] = r.headers.emplace(name, value);
        if (!inserted) it->second += ", " + value;
    }
    r.body = in.body();
    r.peer = peer;
    return r;
}

} // namespace

class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket socket, Server& server) : stream_(std::move(socket)), server_(server) {}

    void start() {
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read(); });
    }

  private:
    void read() {
        parser_.emplace();
        parser_->body_limit(server_.options_.body_limit);
        parser_->header_limit(64 * 1024);
        stream_.expires_after(std::chrono::seconds(server_.options_.idle_timeout_seconds));
        bhttp::async_read(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code ec, size_t) { self->on_read(ec); });
    }

    void on_read(beast::error_code ec) {
        if (ec == bhttp::error::body_limit) {
            Response too_big = Response::json(
                413, R"({"code":"PGRST413","details":null,"hint":null,"message":"Payload Too Large"})");
            send(std::move(too_big), false, 11);
            return;
        }
        if (ec) return close();
        auto& msg = parser_->get();
        bool keep_alive = msg.keep_alive() && !server_.stopping_;
        unsigned version = msg.version();
        std::string peer;
        beast::error_code pe;
        auto ep = stream_.socket().remote_endpoint(pe);
        if (!pe) peer = ep.address().to_string();
        auto request = to_request(msg, peer);
        bool head = msg.method() == bhttp::verb::head;
        if (!request) {
            send(Response::json(
                     400,
                     R"({"code":"PGRST100","details":null,"hint":null,"message":"Malformed request URL"})"),
                 false, version);
            return;
        }
        ++server_.in_flight_;
        stream_.expires_never();
        // The handler runs right here, on this connection's strand: no thread hop per request. The
        // loop has as many threads as the pool has connections, so a slow query blocks only its own.
        Response res;
        try {
            res = server_.handler_(*request);
        } catch (const std::exception&) {
            res = Response::json(
                500, R"({"code":"XX000","details":null,"hint":null,"message":"Internal server error"})");
        }
        if (head) res.body.clear();
        send(std::move(res), keep_alive, version, true);
    }

    void send(Response res, bool keep_alive, unsigned version, bool counted = false) {
        auto out = std::make_shared<bhttp::response<bhttp::string_body>>();
        out->version(version);
        out->result(static_cast<unsigned>(res.status));
        out->set(bhttp::field::server, "kelvora");
        for (auto& [k, v] : res.headers)
            out->insert(k, v);
        out->body() = std::move(res.body);
        out->keep_alive(keep_alive && !server_.stopping_);
        out->prepare_payload();
        stream_.expires_after(std::chrono::seconds(server_.options_.idle_timeout_seconds));
        bhttp::async_write(stream_, *out,
                           [self = shared_from_this(), out, counted](beast::error_code ec, size_t) {
                               if (counted) --self->server_.in_flight_;
                               if (ec || !out->keep_alive()) return self->close();
                               self->read();
                           });
    }

    void close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.socket().close(ec);
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
    Server& server_;
};

Server::Server(ServerOptions options, Handler handler)
    : options_(std::move(options)), handler_(std::move(handler)), acceptor_(io_) {
    tcp::endpoint ep(asio::ip::make_address(options_.address), options_.port);
    acceptor_.open(ep.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(ep);
    acceptor_.listen(asio::socket_base::max_listen_connections);
}

Server::~Server() = default;

unsigned short Server::port() const {
    return acceptor_.local_endpoint().port();
}

void Server::accept() {
    acceptor_.async_accept(asio::make_strand(io_), [this](beast::error_code ec, tcp::socket socket) {
        if (!acceptor_.is_open()) return;
        if (!ec) {
            socket.set_option(tcp::no_delay(true), ec);
            std::make_shared<Session>(std::move(socket), *this)->start();
        }
        accept();
    });
}

void Server::run() {
    accept();
    std::vector<std::thread> threads;
    for (size_t i = 1; i < std::max<size_t>(options_.threads, 2); ++i)
        threads.emplace_back([this] { io_.run(); });
    io_.run();
    for (auto& t : threads)
        t.join();
}

void Server::stop() {
    asio::post(io_, [this] {
        if (stopping_.exchange(true)) return;
        beast::error_code ec;
        acceptor_.close(ec);
        // Drain: wait (bounded) for the requests being answered, then stop the loop.
        auto timer = std::make_shared<asio::steady_timer>(io_);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, timer, deadline, poll] {
            if (in_flight_ == 0 || std::chrono::steady_clock::now() > deadline) {
                io_.stop();
                return;
            }
            timer->expires_after(std::chrono::milliseconds(20));
            timer->async_wait([poll](beast::error_code) { (*poll)(); });
        };
        (*poll)();
    });
}

} // namespace kelvora::http
