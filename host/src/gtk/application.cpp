/*
 * Runs the GTK application from start to exit, with one Host on the stack of run() as the state
 * that the signal handlers share through their data pointer. Startup loads the window states and
 * builds the web engine and menus; activation then opens the window or raises the existing one.
 * Under automation, activation opens nothing and the window is made when the driver asks for a
 * view. Closing the window copies its last state back into the Host, and shutdown writes the
 * states to disk.
 */
#include "app/commands.hpp"
#include "app/identity.hpp"
#include "app/page_files.hpp"
#include "app/paper.hpp"
#include "app/window_state.hpp"
#include "gtk/host.hpp"
#include "gtk/main_window.hpp"
#include "gtk/marks.hpp"
#include "gtk/menu.hpp"
#include "gtk/platform.hpp"
#include "gtk/print.hpp"
#include "gtk/web_engine.hpp"

#include <csignal>
#include <glib-unix.h>
#include <stdexcept>

namespace kelvora::gtk {

namespace {

// Member order matters: bridge is built from platform and paper, so both must be declared before
// it. The context is held by reference and has to outlive the Host, while the options are copied.
struct Host {
    Host(const app::Context& c, const app::Options& o) : context(c), options(o) {}

    const app::Context& context;
    app::Options options;
    GtkApplication* application = nullptr;
    GtkPlatform platform;
    app::PendingPaper paper;
    app::Bridge bridge{platform, app::host_commands(paper)};
    WebEngine engine;
    // Null whenever no window is open. The window deletes itself, so its destroy callback has to
    // clear this pointer.
    MainWindow* main = nullptr;
    bool window_opened = false;
    app::WindowStates states;
    std::string state_path;
};

Host& host(gpointer data) {
    return *static_cast<Host*>(data);
}

// The single path to a window, for normal and automated starts. MainWindow starts loading the page
// in its constructor, so whatever must be in place before the page runs has to be connected
// earlier, as printing is here.
void open_main_window(Host& h, WebKitWebView* view) {
    h.window_opened = true;
    std::optional<app::WindowState> saved;
    if (const auto it = h.states.find(app::kMainLabel); it != h.states.end()) saved = it->second;
    connect_print(view, h.paper);
    h.main = new MainWindow(h.application, view, h.bridge, h.platform, saved, h.context.start_url,
                            [&h](const app::WindowState& last) {
                                // Runs while the window is being destroyed, just before it is
                                // deleted. The state is copied into the map so that on_shutdown
                                // can still save it.
                                h.states[app::kMainLabel] = last;
                                h.main = nullptr;
                            });
}

WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer data) {
    auto& h = host(data);
    // A repeated request gets the existing view, which keeps the program to one main window.
    if (h.main != nullptr) return h.main->view();
    auto* view = make_web_view(h.engine, true);
    open_main_window(h, view);
    return view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, app::kProductName);
    webkit_application_info_set_version(info, 0, 1, 0);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), data);
    g_signal_connect(session, "will-close", G_CALLBACK(+[](WebKitAutomationSession*, gpointer d) {
                         // Balances the hold taken in on_startup; without it the application would
                         // stay alive after the session and its window are gone.
                         g_application_release(G_APPLICATION(host(d).application));
                     }),
                     data);
}

void set_window_icon() {
    const auto* favicon = app::find_favicon();
    const auto bytes = favicon != nullptr ? app::decompress(*favicon) : std::nullopt;
    // A missing or undecodable icon is no reason to stop the start; the windows then keep the
    // toolkit's default.
    if (!bytes) return;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes->data()), bytes->size(),
                                nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr))
        gtk_window_set_default_icon(gdk_pixbuf_loader_get_pixbuf(loader));
    else
        gdk_pixbuf_loader_close(loader, nullptr);
    g_object_unref(loader);
}

void on_startup(GApplication*, gpointer data) {
    auto& h = host(data);
    set_window_icon();
    h.state_path =
        std::string(g_get_user_config_dir()) + "/" + app::kIdentifier + "/" + app::kWindowStateFile;
    // Must come before any window opens, since open_main_window looks up the saved geometry in
    // this map.
    h.states = app::load_window_states(h.state_path);
    h.engine = make_web_engine(h.context, h.options, h.bridge);
    GMenuModel* bar = build_menu_bar();
    gtk_application_set_menubar(h.application, bar);
    // The application keeps its own reference, so the one returned by build_menu_bar is dropped.
    g_object_unref(bar);
    set_menu_accelerators(h.application);
    if (h.options.automation) {
        // The window is made when the driver asks for a view; stay alive until then.
        g_signal_connect(h.engine.context, "automation-started", G_CALLBACK(on_automation_started), data);
        g_application_hold(G_APPLICATION(h.application));
    }
}

// With a single instance, starting the program again activates the running one, so this can run
// many times. An open window is raised, and a new one is made only if there is none.
void on_activate(GApplication*, gpointer data) {
    auto& h = host(data);
    if (h.main != nullptr)
        h.main->bring_forward();
    else if (!h.options.automation) {
        auto* view = make_web_view(h.engine, false);
        // Has to precede open_main_window, which begins the load; a script added afterwards could
        // miss the start of the document.
        watch_first_screen(h.options.marks, h.engine.content, view);
        open_main_window(h, view);
    }
}

void on_shutdown(GApplication*, gpointer data) {
    auto& h = host(data);
    // Quitting leaves the main loop without closing the window first, so a window still open is
    // asked for its state here. One closed earlier has already stored it through its callback.
    if (h.main != nullptr) h.states[app::kMainLabel] = h.main->state();
    if (h.states.empty()) return;
    // Nobody to tell in a GUI program: the next start simply opens centred.
    (void)app::save_window_states(h.state_path, h.states);
}

gboolean on_terminate(gpointer data) {
    g_application_quit(G_APPLICATION(host(data).application));
    // Keeps the source installed, so that run() can remove it by its id afterwards.
    return G_SOURCE_CONTINUE;
}

} // namespace

int run(const app::Context& context, const app::Options& options) {
    // Unlike gtk_init, which ends the process when no display can be opened, this reports the
    // failure and lets it become an exception for the caller.
    if (!gtk_init_check(nullptr, nullptr))
        throw std::runtime_error("não foi possível abrir a tela (DISPLAY)");
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", FALSE, nullptr);
    g_set_prgname(app::kIdentifier);
    g_set_application_name(app::kProductName);

    Host h(context, options);
    // Under automation every driver session is its own program; single instance is tested without it.
    h.application = gtk_application_new(app::kIdentifier, options.automation ? G_APPLICATION_NON_UNIQUE
                                                                             : G_APPLICATION_DEFAULT_FLAGS);
    g_signal_connect(h.application, "startup", G_CALLBACK(on_startup), &h);
    g_signal_connect(h.application, "activate", G_CALLBACK(on_activate), &h);
    g_signal_connect(h.application, "shutdown", G_CALLBACK(on_shutdown), &h);
    // GLib dispatches these from the main loop, not inside the signal handler itself, so
    // on_terminate may call ordinary library functions. Quitting this way still passes through
    // on_shutdown and saves the state.
    const guint term = g_unix_signal_add(SIGTERM, on_terminate, &h);
    const guint intr = g_unix_signal_add(SIGINT, on_terminate, &h);

    // Arguments are not ours to parse (test switches are read before); a second start's are ignored.
    char* argv0[] = {const_cast<char*>(app::kProductName), nullptr};
    const int status = g_application_run(G_APPLICATION(h.application), 1, argv0);
    // The sources hold a pointer to h, which dies when this function returns.
    g_source_remove(term);
    g_source_remove(intr);
    g_object_unref(h.application);
    return status;
}

} // namespace kelvora::gtk
