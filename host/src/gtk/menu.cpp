/*
 * Translates the program's menu table into GTK's menu model and shortcuts. Both builders walk the
 * same table and name actions through the same function, so an item and its shortcut trigger the
 * same thing. The actions themselves are registered by the main window.
 */
#include "gtk/menu.hpp"

#include <webkit2/webkit2.h>

namespace kelvora::gtk {

std::string detailed_action(const app::MenuItem& item) {
    using K = app::MenuItemKind;
    // In the strings with "::", the text after it is the action's string target, which GTK passes
    // to the handler as its parameter.
    switch (item.kind) {
    case K::Program:
        return "win.menu::" + std::string(item.id);
    case K::Quit:
        return "win.quit";
    // Editing items act on the web view's focused text: the value is WebKit's command name.
    case K::Undo:
        return std::string("win.edit::") + WEBKIT_EDITING_COMMAND_UNDO;
    case K::Redo:
        return std::string("win.edit::") + WEBKIT_EDITING_COMMAND_REDO;
    case K::Cut:
        return std::string("win.edit::") + WEBKIT_EDITING_COMMAND_CUT;
    case K::Copy:
        return std::string("win.edit::") + WEBKIT_EDITING_COMMAND_COPY;
    case K::Paste:
        return std::string("win.edit::") + WEBKIT_EDITING_COMMAND_PASTE;
    case K::SelectAll:
        return std::string("win.edit::") + WEBKIT_EDITING_COMMAND_SELECT_ALL;
    case K::About:
        return "win.about";
    case K::Separator:
        break;
    }
    // Reached for a separator, which has no action; build_menu_bar handles separators before
    // asking for one.
    return {};
}

GMenuModel* build_menu_bar() {
    GMenu* bar = g_menu_new();
    for (const auto& menu : app::menu_bar()) {
        GMenu* submenu = g_menu_new();
        GMenu* section = g_menu_new();
        for (const auto& item : menu.items) {
            // GMenu draws separators between sections.
            if (item.kind == app::MenuItemKind::Separator) {
                // Items A, B, separator, C become two sections, A B and C. The submenu takes its
                // own reference, so the local one is released before a new section starts.
                g_menu_append_section(submenu, nullptr, G_MENU_MODEL(section));
                g_object_unref(section);
                section = g_menu_new();
                continue;
            }
            g_menu_append(section, app::gtk_mnemonic(item.label).c_str(), detailed_action(item).c_str());
        }
        // No separator follows the last group, so it is added here; a menu without separators gets
        // this one section.
        g_menu_append_section(submenu, nullptr, G_MENU_MODEL(section));
        g_object_unref(section);
        g_menu_append_submenu(bar, app::gtk_mnemonic(menu.label).c_str(), G_MENU_MODEL(submenu));
        g_object_unref(submenu);
    }
    // The caller owns the returned reference and must release it.
    return G_MENU_MODEL(bar);
}

void set_menu_accelerators(GtkApplication* application) {
    for (const auto& menu : app::menu_bar())
        for (const auto& item : menu.items)
            if (!item.accelerator.empty()) {
                const std::string accel(item.accelerator);
                // The list ends with a null pointer, so this gives the action exactly one shortcut
                // and replaces any it had.
                const gchar* accels[] = {accel.c_str(), nullptr};
                gtk_application_set_accels_for_action(application, detailed_action(item).c_str(), accels);
            }
}

} // namespace kelvora::gtk
