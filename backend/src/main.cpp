/*
 * Starts the server process and takes it down again. Settings, secret and database schema are
 * loaded first, then the listening socket is opened, and each startup failure has its own exit
 * code. The main thread then serves requests while a second thread waits for signals; a stop
 * signal makes server->run() return, after which the rest is shut down in order.
 */
#include "api/context.hpp"
#include "api/gateway.hpp"
#include "router/router.hpp"
#include "config/settings.hpp"
#include "db/listener.hpp"
#include "http/server.hpp"
#include "log.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <ctime>
#include <iostream>
#include <sodium.h>
#include <sys/resource.h>
#include <thread>

using namespace kelvora;

int main() {
    // Only a negative result is a failure; libsodium returns 1 when it was already initialised.
    if (sodium_init() < 0) {
        std::cerr << "kelvora-server: libsodium could not start\n";
        return 1;
    }
    config::Settings settings;
    try {
        settings = config::from_environment();
        settings.jwt_secret = config::load_or_create_secret(settings.jwt_secret_file);
    } catch (const std::exception& e) {
        std::cerr << "kelvora-server: " << e.what() << "\n";
        return 2;
    }
    api::Context ctx(settings);
    // The database may still be starting: wait for it a little before giving up.
    for (int attempt = 0;; ++attempt) {
        try {
            ctx.reload_schema();
            break;
        } catch (const std::exception& e) {
            // Attempts 0 to 50 make 51 tries with 50 pauses of 200 ms, so about ten seconds of
            // waiting plus the time the tries take.
            if (attempt >= 50) {
                std::cerr << "kelvora-server: could not read the database schema: " << e.what() << "\n";
                return 3;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    // Every connection is a descriptor: take all the process may have.
    rlimit files{};
    // A process may raise its soft limit up to the hard one without privileges. If that fails, the
    // server carries on with the old limit.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    router::Router router(ctx);
    http::ServerOptions opts;
    opts.address = settings.listen_address;
    opts.port = settings.listen_port;
    opts.body_limit = settings.storage_max_bytes + 1024 * 1024; // room for multipart framing
    opts.max_connections = settings.max_connections;
    // Holds settings by reference, which works because settings is declared before the server and
    // so outlives it.
    opts.trusted = [&settings](std::string_view authorization) {
        return api::trusted_authorization(authorization, settings, std::time(nullptr));
    };
    std::unique_ptr<http::Server> server;
    try {
        server = std::make_unique<http::Server>(opts, [&router](http::Request r, http::Reply reply) {
            router.handle(std::move(r), std::move(reply));
        });
    } catch (const std::exception& e) {
        std::cerr << "kelvora-server: cannot listen on " << settings.listen_address << ":"
                  << settings.listen_port << ": " << e.what() << "\n";
        return 4;
    }

    // Migrations end with NOTIFY pgrst, 'reload schema' (hosted Supabase reloads on it too).
    db::Listener schema_changes(settings.database_url, "pgrst", [&ctx](const std::string& payload) {
        // Other payloads on the channel are ignored. A failed reload is logged and goes no further
        // than this callback.
        if (payload != "reload schema" && payload != "" && payload != "reconnected") return;
        try {
            ctx.reload_schema();
            if (payload != "reconnected") log::line("schema cache reloaded (notify)");
        } catch (const std::exception& e) {
            log::line(std::string("schema cache reload failed: ") + e.what());
        }
    });

    // Signals on their own loop: SIGTERM/SIGINT drain and stop, SIGHUP reloads the schema cache.
    boost::asio::io_context signals_io;
    boost::asio::signal_set signals(signals_io, SIGTERM, SIGINT, SIGHUP);
    // A named std::function captured by reference, so that the handler can pass itself to
    // async_wait() again.
    std::function<void(const boost::system::error_code&, int)> on_signal =
        [&](const boost::system::error_code& ec, int sig) {
            if (ec) return;
            if (sig == SIGHUP) {
                try {
                    ctx.reload_schema();
                    log::line("schema cache reloaded");
                } catch (const std::exception& e) {
                    log::line(std::string("schema cache reload failed: ") + e.what());
                }
                // Each async_wait() delivers one signal, so without rearming a second SIGHUP or a
                // later SIGTERM would go unhandled.
                signals.async_wait(on_signal);
                return;
            }
            log::line("stopping: answering the requests in flight");
            server->stop();
        };
    signals.async_wait(on_signal);
    std::thread signal_thread([&] { signals_io.run(); });

    log::line("kelvora-server listening on http://" + settings.listen_address + ":" +
              std::to_string(server->port()) +
              (settings.smtp_host.empty() ? " (mail to " + settings.mail_dir + ")" : " (mail via SMTP)"));
    // Blocks until stop(). The router is stopped only afterwards, so it is still there for the
    // requests being drained.
    server->run();
    router.stop();
    // The signal loop may still be waiting, so it has to be stopped before the join or the join
    // could hang.
    signals_io.stop();
    signal_thread.join();
    log::line("stopped");
    return 0;
}
