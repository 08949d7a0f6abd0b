#pragma once

#include "app/menu.hpp"

#include <gtk/gtk.h>
#include <string>

namespace kelvora::gtk {

// The window action behind an item: program items are "win.menu::<id>", editing ones
// "win.edit::<WebKit command>", quit and About "win.quit" and "win.about".
std::string detailed_action(const app::MenuItem& item);

// The menu bar model built from the table, and the plain function-key accelerators of its items.
GMenuModel* build_menu_bar();
void set_menu_accelerators(GtkApplication* application);

} // namespace kelvora::gtk
