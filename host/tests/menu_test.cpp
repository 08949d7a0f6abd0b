#include "app/menu.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace kelvora::app;

namespace {

// One line per entry: "label|kind|id|accelerator", "-" for a separator.
std::vector<std::string> flatten() {
    std::vector<std::string> out;
    for (const auto& menu : menu_bar()) {
        out.push_back("[" + std::string(menu.label) + "]");
        for (const auto& item : menu.items) {
            if (item.kind == MenuItemKind::Separator)
                out.push_back("-");
            else
                out.push_back(std::string(item.label) + "|" + std::to_string(static_cast<int>(item.kind)) +
                              "|" + std::string(item.id) + "|" + std::string(item.accelerator));
        }
    }
    return out;
}

TEST(Menu, BarHasTheItemsInOrder) {
    using K = MenuItemKind;
    const auto k = [](K kind) { return std::to_string(static_cast<int>(kind)); };
    const std::vector<std::string> expected{
        "[&Arquivo]",
        "Nova OS|" + k(K::Program) + "|nova-os|F2",
        "-",
        "Sair|" + k(K::Quit) + "||",
        "[&Editar]",
        "Desfazer|" + k(K::Undo) + "||",
        "Refazer|" + k(K::Redo) + "||",
        "-",
        "Recortar|" + k(K::Cut) + "||",
        "Copiar|" + k(K::Copy) + "||",
        "Colar|" + k(K::Paste) + "||",
        "-",
        "Selecionar tudo|" + k(K::SelectAll) + "||",
        "[&Ir]",
        "Painel|" + k(K::Program) + "|painel|F4",
        "Ordens de serviço|" + k(K::Program) + "|ordens|",
        "Financeiro|" + k(K::Program) + "|financeiro|F9",
        "-",
        "Atualizar dados|" + k(K::Program) + "|atualizar|F5",
        "[A&juda]",
        "Site da Ostrevin|" + k(K::Program) + "|site|",
        "-",
        "Sobre o Kelvora|" + k(K::About) + "||",
    };
    EXPECT_EQ(flatten(), expected);
}

TEST(Menu, ProgramIdsAreUnique) {
    std::set<std::string_view> ids;
    for (const auto& menu : menu_bar())
        for (const auto& item : menu.items)
            if (item.kind == MenuItemKind::Program) {
                EXPECT_TRUE(ids.insert(item.id).second) << item.id;
            }
}

TEST(Menu, MnemonicMarkersBecomeGtks) {
    const std::pair<const char*, const char*> cases[] = {
        {"&Arquivo", "_Arquivo"}, {"A&juda", "A_juda"}, {"Nova OS", "Nova OS"},
        {"a_b", "a__b"},          {"P&&D", "P&D"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(gtk_mnemonic(in), out) << in;
}

} // namespace
