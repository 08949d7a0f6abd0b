#pragma once

#include "app/paper.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace kelvora::gtk {

// A page setup of exactly this paper (A4 by its name, so the dialog and printers know it).
GtkPageSetup* page_setup_for(const app::Paper& paper);

// window.print() keeps WebKit's own path (its dialog prints the frame that called it and gives that
// frame its afterprint; printing from the handler would print the whole window), with the paper the
// page handed over, if any, on the operation.
void connect_print(WebKitWebView* view, app::PendingPaper& pending);

} // namespace kelvora::gtk
