#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace kelvora::db {

// LISTENs on one channel on a connection of its own and calls `on_notify(payload)` for each
// notification, on its own thread. Reconnects (and listens again) when the database goes away.
class Listener {
  public:
    Listener(std::string conninfo, std::string channel, std::function<void(const std::string&)> on_notify);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

  private:
    void run();
    std::string conninfo_, channel_;
    std::function<void(const std::string&)> on_notify_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace kelvora::db
