/*
 * Provides the desktop services of the GTK host: a native save dialog and the opening of addresses
 * in other programs. The dialog is asynchronous, so its result goes to a callback kept on the heap
 * until the user responds. Opening an address answers directly, with nothing on success or an
 * error text.
 */
#include "gtk/platform.hpp"

#include "app/url.hpp"

#include <memory>

namespace kelvora::gtk {

namespace {

using Done = std::function<void(std::optional<std::string>)>;

// Takes ownership of the callback and of the dialog, and releases both. Cancelling, closing or
// having no local file name passes an empty optional, so the waiting caller gets an answer in each
// case.
void on_save_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<Done> done(static_cast<Done*>(data));
    std::optional<std::string> path;
    if (response == GTK_RESPONSE_ACCEPT) {
        if (gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
            path = file;
            g_free(file);
        }
    }
    g_object_unref(dialog);
    (*done)(path);
}

} // namespace

void GtkPlatform::save_dialog(const app::SaveDialogOptions& options, Done done) {
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new("Salvar", parent_, GTK_FILE_CHOOSER_ACTION_SAVE, "_Salvar", "_Cancelar");
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    const auto& proposed = options.default_path;
    const auto slash = proposed.rfind('/');
    // "/home/a/b.pdf" gives the folder "/home/a/" and the name "b.pdf". For a relative
    // "docs/b.pdf", the branch below proposes just "b.pdf" and leaves the folder to the dialog.
    if (slash != std::string::npos && proposed.front() == '/') {
        gtk_file_chooser_set_current_folder(chooser, proposed.substr(0, slash + 1).c_str());
        gtk_file_chooser_set_current_name(chooser, proposed.substr(slash + 1).c_str());
    } else if (!proposed.empty()) {
        gtk_file_chooser_set_current_name(
            chooser, proposed.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    }
    for (const auto& f : options.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.name.c_str());
        for (const auto& ext : f.extensions) {
            // Case-insensitive, as on the systems people come from.
            std::string pattern = "*.";
            // "mp3" becomes "*.[mM][pP]3": ASCII letters match either case, and digits and other
            // bytes are copied as they are.
            for (char c : ext) {
                const auto u = static_cast<unsigned char>(c);
                if (g_ascii_isalpha(static_cast<gchar>(u)))
                    pattern += std::string("[") + g_ascii_tolower(c) + g_ascii_toupper(c) + "]";
                else
                    pattern += c;
            }
            gtk_file_filter_add_pattern(filter, pattern.c_str());
        }
        gtk_file_chooser_add_filter(chooser, filter); // takes the floating reference
    }
    // Returns before the user answers, so the callback is moved to the heap; on_save_response
    // frees it.
    g_signal_connect(dialog, "response", G_CALLBACK(on_save_response), new Done(std::move(done)));
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// The scheme picks the handler to look for, so a "mailto:" address is refused with a message
// naming "mailto:" when no mail program is installed.
std::optional<std::string> GtkPlatform::open_url(const std::string& url) {
    const auto scheme = app::url_scheme(url).value_or("");
    // GIO reports success without launching anything when no program handles the scheme.
    GAppInfo* handler = g_app_info_get_default_for_uri_scheme(scheme.c_str());
    if (handler == nullptr) return "nenhum programa do sistema abre endereços " + scheme + ":";
    g_object_unref(handler);
    GdkAppLaunchContext* launch = gdk_display_get_app_launch_context(gdk_display_get_default());
    GError* error = nullptr;
    const gboolean ok = g_app_info_launch_default_for_uri(url.c_str(), G_APP_LAUNCH_CONTEXT(launch), &error);
    g_object_unref(launch);
    if (ok) return std::nullopt;
    // The message is copied into the string before the error that owns it is freed.
    std::string text = error != nullptr ? error->message : "falha ao abrir o endereço";
    g_clear_error(&error);
    return text;
}

} // namespace kelvora::gtk
