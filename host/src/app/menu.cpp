#include "app/menu.hpp"

#include <array>

namespace kelvora::app {

namespace {

using K = MenuItemKind;

constexpr std::array kArquivo{
    MenuItem{K::Program, "Nova OS", "nova-os", "F2"},
    MenuItem{K::Separator, "", "", ""},
    MenuItem{K::Quit, "Sair", "", ""},
};
constexpr std::array kEditar{
    MenuItem{K::Undo, "Desfazer", "", ""}, MenuItem{K::Redo, "Refazer", "", ""},
    MenuItem{K::Separator, "", "", ""},    MenuItem{K::Cut, "Recortar", "", ""},
    MenuItem{K::Copy, "Copiar", "", ""},   MenuItem{K::Paste, "Colar", "", ""},
    MenuItem{K::Separator, "", "", ""},    MenuItem{K::SelectAll, "Selecionar tudo", "", ""},
};
constexpr std::array kIr{
    MenuItem{K::Program, "Painel", "painel", "F4"},
    MenuItem{K::Program, "Ordens de serviço", "ordens", ""},
    MenuItem{K::Program, "Financeiro", "financeiro", "F9"},
    MenuItem{K::Separator, "", "", ""},
    MenuItem{K::Program, "Atualizar dados", "atualizar", "F5"},
};
constexpr std::array kAjuda{
    MenuItem{K::Program, "Site da Ostrevin", "site", ""},
    MenuItem{K::Separator, "", "", ""},
    MenuItem{K::About, "Sobre o Kelvora", "", ""},
};

constexpr std::array kMenuBar{
    Menu{"&Arquivo", kArquivo},
    Menu{"&Editar", kEditar},
    Menu{"&Ir", kIr},
    Menu{"A&juda", kAjuda},
};

} // namespace

std::span<const Menu> menu_bar() {
    return kMenuBar;
}

std::string gtk_mnemonic(std::string_view label) {
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size() && label[i + 1] == '&') {
            out += '&';
            ++i;
        } else if (label[i] == '&') {
            out += '_';
        } else if (label[i] == '_') {
            out += "__";
        } else {
            out += label[i];
        }
    }
    return out;
}

} // namespace kelvora::app
