/*
 * Routes each page message by its "metodo" to the event channel, the command table, the URL opener
 * or the save dialog, and answers through the reply passed with it. Events go the other way:
 * emit() queues them, an "eventos" request parks its reply, and flush() joins the two once both
 * exist. The queue, the parked reply and the dialog flag are unlocked, so calls and dialog
 * callbacks must share one thread.
 */
#include "app/bridge.hpp"

#include "app/url.hpp"

namespace kelvora::app {

Bridge::Bridge(Platform& platform, CommandTable commands)
    : platform_(platform), commands_(std::move(commands)) {}

// Lenient: values of the wrong type are skipped, not refused. A filter with extensions ["csv", "",
// 3] keeps only "csv", and one left with no extensions is dropped.
SaveDialogOptions parse_save_dialog_options(const Json& params) {
    SaveDialogOptions options;
    if (!params.is_object()) return options;
    if (const auto it = params.find("defaultPath"); it != params.end() && it->is_string())
        options.default_path = it->get<std::string>();
    if (const auto it = params.find("filters"); it != params.end() && it->is_array()) {
        for (const auto& f : *it) {
            if (!f.is_object()) continue;
            SaveFilter filter;
            if (const auto n = f.find("name"); n != f.end() && n->is_string())
                filter.name = n->get<std::string>();
            if (const auto e = f.find("extensions"); e != f.end() && e->is_array())
                for (const auto& ext : *e)
                    if (ext.is_string() && !ext.get<std::string>().empty())
                        filter.extensions.push_back(ext.get<std::string>());
            if (!filter.extensions.empty()) options.filters.push_back(std::move(filter));
        }
    }
    return options;
}

void Bridge::receive(const Json& message, Reply reply) {
    if (!message.is_object() || !message.contains("metodo") || !message.at("metodo").is_string()) {
        reply(Outcome::failure("mensagem inválida para o Kelvora"));
        return;
    }
    const auto metodo = message.at("metodo").get<std::string>();
    // The default covers only an absent key; a null or an array still gets through, hence the
    // is_object() checks in the branches.
    const Json params = message.value("parametros", Json::object());

    if (metodo == "eventos") {
        // A new document's request replaces the one of the document it succeeded.
        waiting_ = std::move(reply);
        // Events queued while no request was waiting go out at once.
        flush();
    } else if (metodo == "invoke") {
        if (!params.is_object() || !params.contains("comando") || !params.at("comando").is_string()) {
            reply(Outcome::failure("comando sem nome"));
            return;
        }
        reply(commands_.run(params.at("comando").get<std::string>(), params.value("args", Json::object())));
    } else if (metodo == "openUrl") {
        const auto url = params.is_object() ? params.value("url", std::string()) : std::string();
        if (!opens_externally(url)) {
            reply(Outcome::failure("endereço não permitido: só http, https, mailto e tel"));
            return;
        }
        const auto error = platform_.open_url(url);
        reply(error ? Outcome::failure(*error) : Outcome::success());
    } else if (metodo == "saveDialog") {
        if (dialog_open_) {
            reply(Outcome::failure("já há uma janela de salvar aberta"));
            return;
        }
        // Set before the call, so a callback that runs immediately still leaves the flag cleared.
        // The callback captures this, so the bridge must outlive the dialog. Cancelling counts as
        // success with null.
        dialog_open_ = true;
        platform_.save_dialog(parse_save_dialog_options(params),
                              [this, reply = std::move(reply)](std::optional<std::string> path) {
                                  dialog_open_ = false;
                                  reply(Outcome::success(path ? Json(*path) : Json(nullptr)));
                              });
    } else {
        reply(Outcome::failure("método desconhecido: " + metodo));
    }
}

void Bridge::emit(const std::string& event, Json payload) {
    // Dropping before adding keeps the queue at 64 at most: a 65th event pushes out the first.
    if (queued_.size() == kMaxQueuedEvents) queued_.pop_front();
    queued_.push_back(Json{{"evento", event}, {"payload", std::move(payload)}});
    flush();
}

void Bridge::flush() {
    if (!waiting_ || queued_.empty()) return;
    Json batch = Json::array();
    for (auto& e : queued_)
        batch.push_back(std::move(e));
    queued_.clear();
    // The reply is taken out and the slot emptied before the call, so each request is answered
    // once and a new "eventos" request made during the call is not wiped.
    auto reply = std::move(*waiting_);
    waiting_.reset();
    reply(Outcome::success(std::move(batch)));
}

} // namespace kelvora::app
