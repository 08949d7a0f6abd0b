#include "gtk/print.hpp"

#include <cmath>

namespace kelvora::gtk {

namespace {

bool near(double a, double b) {
    return std::fabs(a - b) < 0.5;
}

gboolean on_print(WebKitWebView*, WebKitPrintOperation* operation, gpointer data) {
    try {
        if (const auto paper = static_cast<app::PendingPaper*>(data)->take()) {
            GtkPageSetup* setup = page_setup_for(*paper);
            webkit_print_operation_set_page_setup(operation, setup);
            g_object_unref(setup);
        }
    } catch (...) {
        // The document still prints, on the printer's own paper.
    }
    return FALSE;
}

} // namespace

GtkPageSetup* page_setup_for(const app::Paper& paper) {
    GtkPaperSize* size =
        near(paper.width, 210) && near(paper.height, 297)
            ? gtk_paper_size_new(GTK_PAPER_NAME_A4)
            : gtk_paper_size_new_custom("kelvora", "Kelvora", paper.width, paper.height, GTK_UNIT_MM);
    GtkPageSetup* setup = gtk_page_setup_new();
    gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
    gtk_page_setup_set_paper_size(setup, size);
    gtk_page_setup_set_top_margin(setup, paper.top, GTK_UNIT_MM);
    gtk_page_setup_set_right_margin(setup, paper.right, GTK_UNIT_MM);
    gtk_page_setup_set_bottom_margin(setup, paper.bottom, GTK_UNIT_MM);
    gtk_page_setup_set_left_margin(setup, paper.left, GTK_UNIT_MM);
    gtk_paper_size_free(size);
    return setup;
}

void connect_print(WebKitWebView* view, app::PendingPaper& pending) {
    g_signal_connect(view, "print", G_CALLBACK(on_print), &pending);
}

} // namespace kelvora::gtk
