#include "db/listener.hpp"

#include <chrono>
#include <libpq-fe.h>
#include <memory>
#include <poll.h>

namespace kelvora::db {

Listener::Listener(std::string conninfo, std::string channel, std::function<void(const std::string&)> on_notify)
    : conninfo_(std::move(conninfo)), channel_(std::move(channel)), on_notify_(std::move(on_notify)),
      thread_([this] { run(); }) {}

Listener::~Listener() {
    stopping_ = true;
    thread_.join();
}

void Listener::run() {
    using Conn = std::unique_ptr<PGconn, void (*)(PGconn*)>;
    auto wait = [this](std::chrono::milliseconds total) {
        for (auto left = total; left.count() > 0 && !stopping_; left -= std::chrono::milliseconds(100))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    while (!stopping_) {
        Conn conn(PQconnectdb(conninfo_.c_str()), &PQfinish);
        if (PQstatus(conn.get()) != CONNECTION_OK) {
            wait(std::chrono::seconds(1));
            continue;
        }
        char* quoted = PQescapeIdentifier(conn.get(), channel_.c_str(), channel_.size());
        std::string listen = std::string("LISTEN ") + (quoted ? quoted : "\"\"");
        PQfreemem(quoted);
        PQclear(PQexec(conn.get(), listen.c_str()));
        // Anything that changed while no one was listening is picked up now.
        on_notify_("reconnected");
        while (!stopping_ && PQstatus(conn.get()) == CONNECTION_OK) {
            pollfd p{PQsocket(conn.get()), POLLIN, 0};
            if (poll(&p, 1, 250) < 0 || !PQconsumeInput(conn.get())) break;
            while (PGnotify* n = PQnotifies(conn.get())) {
                std::string payload = n->extra ? n->extra : "";
                PQfreemem(n);
                on_notify_(payload);
            }
        }
        wait(std::chrono::seconds(1));
    }
}

} // namespace kelvora::db
