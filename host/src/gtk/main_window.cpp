/*
 * Builds the main window around a web view made elsewhere and keeps a current record of its
 * geometry and flags. Menu choices arrive as window actions and go to the page through the bridge,
 * to WebKit as editing commands, or to GTK for quitting and the about box. Signal handlers filter
 * navigation and the context menu, and pass size and state events to the remember methods.
 * Destroying the window reports the last state to the owner and then frees the object, so nothing
 * may use it afterwards.
 */
#include "gtk/main_window.hpp"

#include "app/identity.hpp"
#include "app/settings.hpp"
#include "app/url.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace kelvora::gtk {

namespace {

MainWindow* self(gpointer data) {
    return static_cast<MainWindow*>(data);
}

// The "s" in kActions guarantees a string parameter. It is the item id that detailed_action in the
// menu code put after "win.menu::".
void on_menu(GSimpleAction*, GVariant* parameter, gpointer data) {
    self(data)->send_menu(g_variant_get_string(parameter, nullptr));
}

// Ends the application; its shutdown saves the window state.
void on_quit(GSimpleAction*, GVariant*, gpointer) {
    // Stops the main loop without destroying the window, which is why the shutdown handler can
    // still read its state.
    g_application_quit(g_application_get_default());
}

void on_about(GSimpleAction*, GVariant*, gpointer data) {
    const gchar* authors[] = {app::kMaker, nullptr};
    gtk_show_about_dialog(self(data)->window(), "program-name", app::kProductName, "version", app::kVersion,
                          "authors", authors, "comments", app::kAboutComments, "website",
                          app::build::kMakerSite, "website-label", app::build::kMakerSiteLabel, nullptr);
}

void on_edit(GSimpleAction*, GVariant* command, gpointer data) {
    webkit_web_view_execute_editing_command(self(data)->view(), g_variant_get_string(command, nullptr));
}

// These names are the part after "win." in the menu's action strings and must match them. "s"
// declares a string parameter, and a null type means the action takes none.
const GActionEntry kActions[] = {
    {"menu", on_menu, "s", nullptr, nullptr, {}},
    {"edit", on_edit, "s", nullptr, nullptr, {}},
    {"quit", on_quit, nullptr, nullptr, nullptr, {}},
    {"about", on_about, nullptr, nullptr, nullptr, {}},
};

// Only the program's own pages load in the window; new-window requests for web, mail and phone
// addresses go to the system's handler, everything else is dropped.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
    // Other decisions, such as those on responses, are left to WebKit's default handling by
    // returning FALSE. They must leave here, because the cast below holds just for the two
    // navigation types.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string url = uri != nullptr ? uri : "";
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        // The data pointer of this handler is the platform, not the MainWindow, so self() must not
        // be used on it.
        if (app::opens_externally(url)) static_cast<GtkPlatform*>(data)->open_url(url);
        // The request is refused even when the address was handed to the system, because this
        // program opens no second web window. A link to an https page thus opens in the browser
        // while the current page stays put.
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (app::stays_in_window(url)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// Back, forward, reload, stop and the like make no sense in a program window.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
    // Removing an item changes the menu's own list, so the loop walks a copy. The copy is shallow:
    // the items still belong to the menu, and g_list_free releases just the list nodes.
    GList* items = g_list_copy(webkit_context_menu_get_items(menu));
    for (GList* l = items; l != nullptr; l = l->next) {
        auto* item = static_cast<WebKitContextMenuItem*>(l->data);
        switch (webkit_context_menu_item_get_stock_action(item)) {
        case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
        case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
        case WEBKIT_CONTEXT_MENU_ACTION_STOP:
        case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
            webkit_context_menu_remove(menu, item);
            break;
        default:
            break;
        }
    }
    g_list_free(items);
    // TRUE suppresses the menu, so a menu emptied by the loop does not pop up as a blank box.
    return webkit_context_menu_get_n_items(menu) == 0;
}

// WebDriver ends its session by asking the view to close.
void on_view_close(WebKitWebView*, gpointer data) {
    // Takes the same route as a normal close: the "destroy" handler reports the state and deletes
    // the MainWindow.
    gtk_widget_destroy(GTK_WIDGET(self(data)->window()));
}

gboolean on_configure(GtkWidget*, GdkEvent*, gpointer data) {
    self(data)->remember_geometry();
    // FALSE lets GTK go on handling the event; stopping it here would keep the toolkit from seeing
    // the new size.
    return FALSE;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    self(data)->remember_state(event->new_window_state);
    return FALSE;
}

} // namespace

// The saved state is applied before tracking starts, and the page is loaded once the view's policy
// handlers are connected, so its first navigation is already checked. The bridge and platform are
// kept by reference and must outlive the window.
MainWindow::MainWindow(GtkApplication* application, WebKitWebView* view, app::Bridge& bridge,
                       GtkPlatform& platform, const std::optional<app::WindowState>& saved,
                       const std::string& start_url,
                       std::function<void(const app::WindowState&)> on_destroyed)
    : window_(GTK_WINDOW(gtk_application_window_new(application))), view_(view), bridge_(bridge),
      platform_(platform), on_destroyed_(std::move(on_destroyed)) {
    gtk_window_set_title(window_, app::kWindowTitle);
    gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window_), TRUE);
    GdkGeometry hints{};
    hints.min_width = app::kMinWidth;
    hints.min_height = app::kMinHeight;
    gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
    // Registers the actions on the window itself, which gives them the "win." prefix, with this
    // object as the data of each callback.
    g_action_map_add_action_entries(G_ACTION_MAP(window_), kActions, G_N_ELEMENTS(kActions), this);

    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), &platform_);
    g_signal_connect(view_, "context-menu", G_CALLBACK(on_context_menu), nullptr);
    g_signal_connect(view_, "close", G_CALLBACK(on_view_close), this);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    platform_.set_parent(window_);

    apply(saved);
    track();
    // The order inside matters: the owner receives the state while the object still exists, and
    // deletion comes last. The owner's callback clears its pointer, so no one keeps the deleted
    // address.
    g_signal_connect_swapped(window_, "destroy", G_CALLBACK(+[](gpointer p) {
                                 auto* w = self(p);
                                 w->on_destroyed_(w->state_);
                                 delete w;
                             }),
                             this);
    webkit_web_view_load_uri(view_, start_url.c_str());
    gtk_widget_show_all(GTK_WIDGET(window_));
    gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void MainWindow::apply(const std::optional<app::WindowState>& saved) {
    if (!saved) {
        gtk_window_set_default_size(window_, app::kInitialWidth, app::kInitialHeight);
        gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
        // In field order: size, position 0,0, not maximised, visible, decorated, not full screen.
        // The position is a placeholder until the first configure event reports where the window
        // manager centred the window.
        state_ = {app::kInitialWidth, app::kInitialHeight, 0, 0, false, true, true, false};
        return;
    }
    // Copies the flags along with the geometry. For a window saved maximised, remember_geometry
    // therefore skips configure events from the start, and the saved normal size is not
    // overwritten by the maximised one.
    state_ = *saved;
    // A saved size below the minimum is raised to it; a saved width of 1 becomes kMinWidth.
    gtk_window_set_default_size(window_, std::max(saved->width, app::kMinWidth),
                                std::max(saved->height, app::kMinHeight));
    std::vector<app::Rect> monitors;
    GdkDisplay* display = gdk_display_get_default();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkRectangle r;
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &r);
        monitors.push_back({r.x, r.y, r.width, r.height});
    }
    // The check needs the monitors present now, not those at the time of saving. If the title
    // strip would be out of reach, the position is dropped but the saved size is kept.
    if (app::reachable_on(*saved, monitors))
        gtk_window_move(window_, saved->x, saved->y);
    else
        gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    gtk_window_set_decorated(window_, saved->decorated);
    // Comes after the size and position, which remain what the window returns to when it leaves
    // the maximised state.
    if (saved->maximized) gtk_window_maximize(window_);
    if (saved->fullscreen) gtk_window_fullscreen(window_);
    // Always shown: a program whose only window comes back hidden could not be used.
    state_.visible = true;
}

void MainWindow::track() {
    g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);
}

// Size and position only while the window is in its normal state, so they are what un-maximising
// gives back.
void MainWindow::remember_geometry() {
    // A window of 1000 by 700 that is maximised to 1920 by 1080 keeps 1000 by 700 here, because
    // later configure events return at this line until the flags clear.
    if (state_.maximized || state_.fullscreen) return;
    gtk_window_get_size(window_, &state_.width, &state_.height);
    gtk_window_get_position(window_, &state_.x, &state_.y);
}

void MainWindow::remember_state(GdkWindowState flags) {
    // The event carries the full set of current flags, not just the changed ones, so each can be
    // assigned directly, including back to false.
    state_.maximized = (flags & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    state_.fullscreen = (flags & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    // Decoration is not among the event's flags, so it is read from the window.
    state_.decorated = gtk_window_get_decorated(window_);
}

void MainWindow::bring_forward() {
    gtk_window_deiconify(window_);
    gtk_window_present(window_);
}

} // namespace kelvora::gtk
