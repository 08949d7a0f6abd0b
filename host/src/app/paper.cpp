#include "app/paper.hpp"

#include <cmath>
#include <string>
#include <utility>

namespace kelvora::app {

namespace {

// Larger than any roll or sheet a shop prints on; a bound on what the page can ask of the printer.
constexpr double kMaxSide = 2000;
constexpr double kMaxMargin = 100;

Outcome invalid(const std::string& why) {
    return Outcome::failure("argumento inválido `papel` no comando `definir_papel`: " + why);
}

} // namespace

std::variant<std::optional<Paper>, Outcome> parse_paper(const Json& args) {
    if (!args.is_object() || !args.contains("papel")) return invalid("ausente");
    const auto& papel = args.at("papel");
    if (papel.is_null()) return std::optional<Paper>{};
    if (!papel.is_object()) return invalid("não é um objeto");
    const auto read = [&](const char* name, double low, double high) -> std::optional<double> {
        if (!papel.contains(name) || !papel.at(name).is_number()) return std::nullopt;
        const double v = papel.at(name).get<double>();
        if (!std::isfinite(v) || v < low || v > high) return std::nullopt;
        return v;
    };
    Paper p;
    const std::pair<const char*, double Paper::*> sides[] = {{"largura", &Paper::width},
                                                             {"altura", &Paper::height}};
    for (const auto& [name, field] : sides) {
        const auto v = read(name, 0, kMaxSide);
        if (!v || *v == 0) return invalid(std::string(name) + " fora de 0 a 2000 mm");
        p.*field = *v;
    }
    const std::pair<const char*, double Paper::*> margins[] = {{"topo", &Paper::top},
                                                               {"direita", &Paper::right},
                                                               {"baixo", &Paper::bottom},
                                                               {"esquerda", &Paper::left}};
    for (const auto& [name, field] : margins) {
        const auto v = read(name, 0, kMaxMargin);
        if (!v) return invalid(std::string(name) + " fora de 0 a 100 mm");
        p.*field = *v;
    }
    if (p.left + p.right >= p.width || p.top + p.bottom >= p.height)
        return invalid("margens maiores que o papel");
    return std::optional<Paper>{p};
}

Command definir_papel(PendingPaper& pending) {
    return [&pending](const Json& args) {
        auto parsed = parse_paper(args);
        if (auto* e = std::get_if<Outcome>(&parsed)) return *e;
        pending.set(std::get<std::optional<Paper>>(parsed));
        return Outcome::success();
    };
}

} // namespace kelvora::app
