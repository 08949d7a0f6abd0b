#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kelvora::app {

enum class MenuItemKind { Program, Separator, Quit, Undo, Redo, Cut, Copy, Paste, SelectAll, About };

struct MenuItem {
    MenuItemKind kind;
    std::string_view label;       // '&' marks the Alt letter
    std::string_view id;          // program items: the payload of the "menu" event
    std::string_view accelerator; // "F2", or empty
};

struct Menu {
    std::string_view label;
    std::span<const MenuItem> items;
};

// The native menu bar, in order.
std::span<const Menu> menu_bar();

// "&Arquivo" -> "_Arquivo" (GTK's mnemonic marker; a literal '_' is doubled).
std::string gtk_mnemonic(std::string_view label);

} // namespace kelvora::app
