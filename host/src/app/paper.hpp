#pragma once

#include "app/commands.hpp"

#include <optional>
#include <utility>
#include <variant>

namespace kelvora::app {

// The paper a document asks for, in millimetres. WebKitGTK ignores a page's @page rule, so the page
// hands it over before print() and the view's print handler puts it on the operation.
struct Paper {
    double width = 0;
    double height = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;

    bool operator==(const Paper&) const = default;
};

// The `papel` argument of definir_papel: a checked paper, nothing (null: the printer's own), or the
// argument error.
std::variant<std::optional<Paper>, Outcome> parse_paper(const Json& args);

// The paper for the next print operation only: taking it clears it.
class PendingPaper {
  public:
    void set(std::optional<Paper> paper) { paper_ = paper; }
    std::optional<Paper> take() { return std::exchange(paper_, std::nullopt); }

  private:
    std::optional<Paper> paper_;
};

// definir_papel {papel: {largura, altura, topo, direita, baixo, esquerda} | null}.
Command definir_papel(PendingPaper& pending);

} // namespace kelvora::app
