/*
 * Accepts TCP connections and runs each one as a Session on its own strand: read the header, pick
 * a body limit, read the body, hand a Request to the handler, write the Response, then read again
 * or close. A session lives as long as some callback holds a shared_ptr to it; the server keeps
 * weak pointers only, in a list used to count connections and find idle ones. One mutex guards
 * that list, the count and the pause flag, while the in-flight count, the stop flag and the idle
 * marks are atomics. Callers construct the Server, then block in run() until stop() has drained
 * it.
 */
#include "http/server.hpp"

#include "http/header_value.hpp"
#include "http/url.hpp"

#include <algorithm>
#include <array>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <cerrno>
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

// The target is cut at the first '?' before decoding, so an escaped %3F stays in the path.
// "/a%20b?x=1+2" gives raw_path "/a%20b", path "/a b" and the query pair x = "1 2". One malformed
// escape in either half rejects the whole request.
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
        // Names are lowercased so that lookups need one spelling, and a repeated header is joined
        // rather than lost: "a" followed by "b" becomes "a, b".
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

// Code and message are pasted into the JSON unescaped, so pass only text without quotes,
// backslashes or control characters.
Response refusal(int status, const char* code, const char* message) {
    return Response::json(status, std::string(R"({"code":")") + code +
                                      R"(","details":null,"hint":null,"message":")" + message + "\"}");
}

// What a broken request is told before the connection closes; nullopt: close without a word (the
// client went away or timed out).
std::optional<Response> answer_for(beast::error_code ec) {
    // The three named errors belong to the same category that the last test compares, so they must
    // be picked out before it or they would all become a 400. Timeouts and socket errors have
    // other categories and fall through to silence.
    if (ec == bhttp::error::body_limit) return refusal(413, "PGRST413", "Payload Too Large");
    if (ec == bhttp::error::header_limit) return refusal(431, "PGRST431", "Request Header Fields Too Large");
    if (ec == bhttp::error::end_of_stream || ec == bhttp::error::partial_message) return std::nullopt;
    if (ec.category() == bhttp::make_error_code(bhttp::error::bad_target).category())
        return refusal(400, "PGRST100", "Malformed request");
    return std::nullopt;
}

} // namespace

class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket socket, Server& server) : stream_(std::move(socket)), server_(server) {}
    ~Session() {
        // place_ is a valid iterator only after enrol(), so a session that never started must not
        // try to leave.
        if (enrolled_) server_.leave(place_);
    }

    // Kept out of the constructor because shared_from_this() needs an owning shared_ptr to exist
    // already. The first read is dispatched to the strand that later callbacks use.
    void start() {
        place_ = server_.enrol(shared_from_this());
        enrolled_ = true;
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read(); });
    }

    // Since when the connection has been waiting for a request with nothing to read (0: busy).
    long long idle_since() {
        // Loaded once, so the test and the returned value agree even if the header callback clears
        // the mark in between.
        long long since = idle_since_;
        beast::error_code ec;
        // A request already in the socket's buffer is not idle, whatever the parser knows.
        if (since && stream_.socket().available(ec) > 0) return 0;
        return since;
    }

    // From any thread: closes the connection if it is still idle.
    bool close_if_idle() {
        // The exchange claims the session: if its header has just arrived or another caller got
        // there first, the mark is already 0 and nothing is closed. The close itself is posted to
        // the session's strand.
        if (idle_since() == 0 || idle_since_.exchange(0) == 0) return false;
        asio::post(stream_.get_executor(), [self = shared_from_this()] { self->close(); });
        return true;
    }

  private:
    void read() {
        // A Beast parser handles a single message, so each request gets a new one. buffer_ is
        // kept, since it may already hold the start of a pipelined request.
        parser_.emplace();
        auto& o = server_.options_;
        parser_->header_limit(static_cast<std::uint32_t>(o.header_limit));
        // Who is calling is unknown until the header is read, so the parser starts with the larger
        // limit and on_header() narrows it.
        parser_->body_limit(std::max(o.body_limit, o.untrusted_body_limit));
        stream_.expires_after(std::chrono::seconds(o.idle_timeout_seconds));
        // Bytes left over from the previous read mean the next request has begun, so such a
        // connection is marked busy.
        idle_since_ = buffer_.size() == 0 ? std::chrono::steady_clock::now().time_since_epoch().count() : 0;
        bhttp::async_read_header(stream_, buffer_, *parser_,
                                 [self = shared_from_this()](beast::error_code ec, size_t) {
                                     self->idle_since_ = 0;
                                     self->on_header(ec);
                                 });
    }

    void on_header(beast::error_code ec) {
        if (ec) return refuse(ec);
        auto& o = server_.options_;
        auto& msg = parser_->get();
        // Body bytes are buffered only up to what this caller may send: a large body needs a user token.
        size_t limit = o.untrusted_body_limit;
        auto auth = msg.find(bhttp::field::authorization);
        if (auth != msg.end() && o.trusted &&
            o.trusted(std::string_view(auth->value().data(), auth->value().size())))
            limit = std::max(o.body_limit, o.untrusted_body_limit);
        // With the default 256 KiB limit, a declared length of 300000 is refused here before its
        // body is read. A chunked body declares no length and is stopped by the parser limit set
        // below once it grows too large.
        if (auto length = parser_->content_length(); length && *length > limit)
            return refuse(bhttp::error::body_limit);
        parser_->body_limit(limit);
        stream_.expires_after(std::chrono::seconds(o.body_timeout_seconds));
        bhttp::async_read(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code e, size_t) { self->on_read(e); });
    }

    void refuse(beast::error_code ec) {
        // Until the header is complete the client's version is unknown, so the answer uses 11,
        // meaning HTTP/1.1.
        unsigned version = parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
        if (auto answer = answer_for(ec)) return send(std::move(*answer), false, version, false, true);
        close();
    }

    void on_read(beast::error_code ec) {
        if (ec) return refuse(ec);
        auto& msg = parser_->get();
        bool keep_alive = msg.keep_alive() && !server_.stopping_;
        unsigned version = msg.version();
        std::string peer;
        beast::error_code pe;
        auto ep = stream_.socket().remote_endpoint(pe);
        // If the client is already gone the lookup fails and peer stays empty; the request is
        // still handled.
        if (!pe) peer = ep.address().to_string();
        auto request = to_request(msg, peer);
        bool head = msg.method() == bhttp::verb::head;
        if (!request) return send(refusal(400, "PGRST100", "Malformed request URL"), false, version);
        // Paired with the decrement in send(), which happens only when `counted` is true. The 400
        // above is sent before this point and therefore uncounted.
        ++server_.in_flight_;
        // The handler may take as long as it needs; send() sets a deadline again for the write.
        stream_.expires_never();
        auto self = shared_from_this();
        Reply reply = [self, keep_alive, version, head](Response res) {
            if (head) res.body.clear();
            // The handler may reply from any thread, so the write is posted to the session's
            // strand. The captured self keeps the session alive until then, however late the reply
            // comes.
            asio::post(self->stream_.get_executor(),
                       [self, keep_alive, version, res = std::move(res)]() mutable {
                           self->send(std::move(res), keep_alive, version, true);
                       });
        };
        try {
            server_.handler_(std::move(*request), reply);
        } catch (const std::exception&) {
            // Without this answer a handler that throws before replying would leave the client
            // waiting and in_flight_ raised, holding stop() up until its deadline.
            reply(refusal(500, "XX000", "Internal server error"));
        }
    }

    // `unread`: the client may still be sending the request we refused; its bytes are read and
    // dropped for a while after the answer, or closing now would reset the connection before the
    // client reads why.
    void send(Response res, bool keep_alive, unsigned version, bool counted = false, bool unread = false) {
        // async_write refers to the message until it completes, so the callback shares ownership
        // of it.
        auto out = std::make_shared<bhttp::response<bhttp::string_body>>();
        out->version(version);
        out->result(static_cast<unsigned>(res.status));
        out->set(bhttp::field::server, "kelvora");
        // Values may hold what a caller stored (a cache setting, a file name): never a line break.
        for (auto& [k, v] : res.headers)
            out->insert(clean_header_value(k), clean_header_value(v));
        out->body() = std::move(res.body);
        // stopping_ is read again because stop() may have been called while the handler worked.
        // prepare_payload() comes after the body is in place, since it derives the length header
        // from it.
        out->keep_alive(keep_alive && !server_.stopping_);
        out->prepare_payload();
        stream_.expires_after(std::chrono::seconds(server_.options_.idle_timeout_seconds));
        bhttp::async_write(stream_, *out,
                           [self = shared_from_this(), out, counted, unread](beast::error_code ec, size_t) {
                               // Counted down before looking at the error: a failed write ends the
                               // request too, and stop() waits for this number to reach 0.
                               if (counted) --self->server_.in_flight_;
                               if (!ec && unread) return self->linger();
                               if (ec || !out->keep_alive()) return self->close();
                               self->read();
                           });
    }

    // Shutting down only the send side tells the client the answer is complete while its remaining
    // bytes can still be read. drain() never renews the five seconds, so they cover all of its
    // reads together.
    void linger() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.expires_after(std::chrono::seconds(5));
        drain(std::make_shared<std::array<char, 16384>>(), 0);
    }

    void drain(std::shared_ptr<std::array<char, 16384>> scratch, size_t dropped) {
        auto& space = *scratch;
        stream_.async_read_some(asio::buffer(space), [self = shared_from_this(), scratch,
                                                      dropped](beast::error_code ec, size_t n) {
            // Ends on the client's end of stream, on the deadline or another error, or once more
            // than 64 MiB has been discarded.
            if (ec || dropped + n > 64 * 1024 * 1024) return self->close();
            self->drain(scratch, dropped + n);
        });
    }

    void close() {
        idle_since_ = 0;
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.socket().close(ec);
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
    Server& server_;
    // Steady-clock ticks, written on the strand and read by whichever thread runs shed_idle().
    std::atomic<long long> idle_since_{0};
    bool enrolled_ = false;
    std::list<std::weak_ptr<Session>>::iterator place_;
};

// Binding and listening happen here, so an unusable address or a taken port throws to the caller
// before run(). reuse_address has to be set before bind to have an effect on it.
Server::Server(ServerOptions options, Handler handler)
    : options_(std::move(options)), handler_(std::move(handler)), acceptor_(io_), backoff_(io_), retry_(io_) {
    tcp::endpoint ep(asio::ip::make_address(options_.address), options_.port);
    acceptor_.open(ep.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(ep);
    acceptor_.listen(asio::socket_base::max_listen_connections);
}

Server::~Server() = default;

unsigned short Server::port() const {
    // Asks the socket rather than the options, so a configured port 0 yields the port the system
    // chose.
    return acceptor_.local_endpoint().port();
}

std::list<std::weak_ptr<Session>>::iterator Server::enrol(const std::shared_ptr<Session>& s) {
    std::lock_guard lock(sessions_mutex_);
    ++session_count_;
    // std::list iterators survive insertions and removals elsewhere in the list, so a session can
    // keep its own and erase itself in constant time.
    return sessions_.insert(sessions_.end(), s);
}

void Server::leave(std::list<std::weak_ptr<Session>>::iterator it) {
    std::lock_guard lock(sessions_mutex_);
    --session_count_;
    sessions_.erase(it);
    // With a cap of 512, the drop from 512 to 511 wakes a paused accept loop.
    if (accept_paused_ && session_count_ < options_.max_connections) resume_accept_locked();
}

bool Server::shed_idle(std::chrono::milliseconds at_least) {
    // Sessions locked here are let go only after the mutex: the last owner's destructor takes it too.
    std::vector<std::shared_ptr<Session>> seen;
    std::lock_guard lock(sessions_mutex_);
    // The one idle longest: the least likely to send again. One idle only moments is left alone: its
    // client is likely writing its next request right now, and closing would lose that request.
    std::shared_ptr<Session> oldest;
    long long oldest_since = 0;
    // Marks later than this cutoff are too recent. For at_least = 500 ms and a clock at 1400 ms
    // the cutoff is 900 ms: idle since 800 qualifies, idle since 1000 does not.
    long long newest_allowed = (std::chrono::steady_clock::now() - at_least).time_since_epoch().count();
    for (auto& weak : sessions_) {
        auto s = weak.lock();
        // A session whose destructor is waiting for this mutex is still listed but can no longer
        // be locked.
        if (!s) continue;
        long long since = s->idle_since();
        if (since && since <= newest_allowed && (!oldest || since < oldest_since))
            oldest = s, oldest_since = since;
        seen.push_back(std::move(s));
    }
    // The chosen session may have received a request since the scan; close_if_idle() then returns
    // false and no other candidate is tried.
    return oldest && oldest->close_if_idle();
}

// The caller holds sessions_mutex_. accept() locks it as well, so it is posted instead of called,
// which would deadlock. Clearing the flag first means only one of leave() and the retry timer
// resumes accepting.
void Server::resume_accept_locked() {
    accept_paused_ = false;
    asio::post(io_, [this] { accept(); });
}

void Server::accept() {
    if (!acceptor_.is_open()) return;
    {
        std::unique_lock lock(sessions_mutex_);
        if (session_count_ >= options_.max_connections) {
            // shed_idle() locks the same mutex, so it has to be released around the call.
            lock.unlock();
            // Every connection is taken: close one idle for a while, or leave new callers waiting
            // in the listen backlog until one ends or turns idle. Never accept just to hang up.
            if (!shed_idle(std::chrono::milliseconds(500))) {
                lock.lock();
                // Checked again because a session may have left while the mutex was free. It saw
                // accept_paused_ false and woke nobody, so pausing now without a look could miss
                // it.
                if (session_count_ >= options_.max_connections) {
                    accept_paused_ = true;
                    retry_.expires_after(std::chrono::milliseconds(250));
                    // A connection turning idle sends no signal, so the pause is also ended every
                    // 250 ms to look for one. If leave() resumed first, or the timer was
                    // cancelled, nothing happens.
                    retry_.async_wait([this](beast::error_code ec) {
                        std::lock_guard again(sessions_mutex_);
                        if (!ec && accept_paused_) resume_accept_locked();
                    });
                    return;
                }
            }
        }
    }
    // A separate strand per socket keeps one session's callbacks from running at the same time
    // even with several io threads.
    acceptor_.async_accept(asio::make_strand(io_), [this](beast::error_code ec, tcp::socket socket) {
        if (!acceptor_.is_open()) return;
        if (ec == asio::error::no_descriptors || ec.value() == ENFILE || ec == asio::error::no_memory ||
            ec == asio::error::no_buffer_space) {
            // Out of descriptors: the pending connection stays in the backlog; free one and wait a
            // little instead of spinning on accept.
            shed_idle(std::chrono::milliseconds(0));
            backoff_.expires_after(std::chrono::milliseconds(50));
            // The error is ignored because accept() returns at once when stop() has closed the
            // acceptor.
            backoff_.async_wait([this](beast::error_code) { accept(); });
            return;
        }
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
    // The calling thread is one of the io threads: io_threads = 2 starts one more, while 0 and 1
    // start none.
    for (size_t i = 1; i < std::max<size_t>(options_.io_threads, 1); ++i)
        threads.emplace_back([this] { io_.run(); });
    io_.run();
    for (auto& t : threads)
        t.join();
}

void Server::stop() {
    asio::post(io_, [this] {
        // Runs on the loop, and the exchange turns a second stop() into a no-op.
        if (stopping_.exchange(true)) return;
        beast::error_code ec;
        acceptor_.close(ec);
        backoff_.cancel();
        retry_.cancel();
        // Drain: wait (bounded) for the requests being answered, then stop the loop.
        auto timer = std::make_shared<asio::steady_timer>(io_);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, timer, deadline, poll] {
            // in_flight_ falls only after a response is written, so 0 means the answers went out.
            // After 15 seconds the loop is stopped regardless, abandoning what is left.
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
