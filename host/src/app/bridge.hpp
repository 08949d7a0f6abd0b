#pragma once

#include "app/commands.hpp"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvora::app {

struct SaveFilter {
    std::string name;
    std::vector<std::string> extensions;
};

struct SaveDialogOptions {
    std::string default_path;
    std::vector<SaveFilter> filters;
};

// What the bridge needs from the toolkit.
class Platform {
  public:
    virtual ~Platform() = default;
    // Calls `done` once, on the main loop: the chosen full path, or nothing when cancelled.
    virtual void save_dialog(const SaveDialogOptions& options,
                             std::function<void(std::optional<std::string>)> done) = 0;
    // Opens a URL already checked by the bridge; the error text on failure.
    virtual std::optional<std::string> open_url(const std::string& url) = 0;
};

using Reply = std::function<void(const Outcome&)>;

// The page's side of the host. Each message is {"metodo": ..., "parametros": {...}} and gets exactly
// one reply. Events travel as answers to the page's standing "eventos" request: the host holds that
// reply until it has something to send, so nothing but the one bridge object is exposed to the page.
class Bridge {
  public:
    Bridge(Platform& platform, CommandTable commands);

    void receive(const Json& message, Reply reply);
    // Queued until the page's next "eventos" request; a full queue drops the oldest.
    void emit(const std::string& event, Json payload);

    static constexpr std::size_t kMaxQueuedEvents = 64;

  private:
    void flush();

    Platform& platform_;
    CommandTable commands_;
    std::optional<Reply> waiting_;
    std::deque<Json> queued_;
    bool dialog_open_ = false;
};

SaveDialogOptions parse_save_dialog_options(const Json& params);

} // namespace kelvora::app
