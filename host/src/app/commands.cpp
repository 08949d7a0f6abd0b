#include "app/commands.hpp"

#include "app/file_write.hpp"
#include "app/paper.hpp"

#include <stdexcept>
#include <variant>

namespace kelvora::app {

void CommandTable::add(const std::string& name, Command command) {
    if (!commands_.emplace(name, std::move(command)).second)
        throw std::logic_error("comando registrado duas vezes: " + name);
}

Outcome CommandTable::run(const std::string& name, const Json& args) const {
    const auto it = commands_.find(name);
    if (it == commands_.end()) return Outcome::failure("comando desconhecido: " + name);
    try {
        return it->second(args);
    } catch (const std::exception& e) {
        return Outcome::failure(std::string("erro no comando ") + name + ": " + e.what());
    }
}

std::variant<std::string, Outcome> text_argument(const Json& args, const char* command, const char* name) {
    const auto error = [&](const char* why) {
        return Outcome::failure(std::string("argumento inválido `") + name + "` no comando `" + command +
                                "`: " + why);
    };
    if (!args.is_object() || !args.contains(name)) return error("ausente");
    const auto& value = args.at(name);
    if (!value.is_string()) return error("não é um texto");
    return value.get<std::string>();
}

Outcome salvar_arquivo(const Json& args) {
    auto caminho = text_argument(args, "salvar_arquivo", "caminho");
    if (auto* e = std::get_if<Outcome>(&caminho)) return *e;
    auto conteudo = text_argument(args, "salvar_arquivo", "conteudo");
    if (auto* e = std::get_if<Outcome>(&conteudo)) return *e;
    const auto& path = std::get<std::string>(caminho);
    // The dialog always gives a full path; anything else would land wherever the process happens to be.
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return Outcome::failure("argumento inválido `caminho` no comando `salvar_arquivo`: não é um caminho "
                                "completo");
    if (auto error = write_file_replacing(path, std::get<std::string>(conteudo)))
        return Outcome::failure(*error);
    return Outcome::success();
}

CommandTable host_commands(PendingPaper& paper) {
    CommandTable table;
    table.add("salvar_arquivo", salvar_arquivo);
    table.add("definir_papel", definir_papel(paper));
    return table;
}

} // namespace kelvora::app
