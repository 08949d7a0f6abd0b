#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace kelvora::app {

using Json = nlohmann::json;

// A command's answer: a value, or the error text the page's promise rejects with.
struct Outcome {
    bool ok = true;
    Json value;
    std::string error;

    static Outcome success(Json v = nullptr) { return {true, std::move(v), {}}; }
    static Outcome failure(std::string text) { return {false, nullptr, std::move(text)}; }
};

using Command = std::function<Outcome(const Json& args)>;

// Host commands by name; registering a name twice is a programming error (throws).
class CommandTable {
  public:
    void add(const std::string& name, Command command);
    // Unknown names and commands that throw come back as failures, never as exceptions.
    Outcome run(const std::string& name, const Json& args) const;

  private:
    std::map<std::string, Command, std::less<>> commands_;
};

// The text argument `name` of `command`, or the bridge's argument error.
std::variant<std::string, Outcome> text_argument(const Json& args, const char* command, const char* name);

// salvar_arquivo {caminho, conteudo}: writes the content byte for byte; nothing on success.
Outcome salvar_arquivo(const Json& args);

class PendingPaper;

// The host's command table; definir_papel leaves its paper in `paper` for the next print.
CommandTable host_commands(PendingPaper& paper);

} // namespace kelvora::app
