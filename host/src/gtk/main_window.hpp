#pragma once

#include "app/bridge.hpp"
#include "app/window_state.hpp"
#include "gtk/platform.hpp"

#include <functional>
#include <gtk/gtk.h>
#include <optional>
#include <webkit2/webkit2.h>

namespace kelvora::gtk {

// The window labelled "main": menu bar, the web view, its policies, and the tracking of its state.
// Lives until the window is destroyed (it deletes itself then).
class MainWindow {
  public:
    MainWindow(GtkApplication* application, WebKitWebView* view, app::Bridge& bridge, GtkPlatform& platform,
               const std::optional<app::WindowState>& saved, const std::string& start_url,
               std::function<void(const app::WindowState&)> on_destroyed);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    GtkWindow* window() const { return window_; }
    WebKitWebView* view() const { return view_; }
    const app::WindowState& state() const { return state_; }

    // A second start: un-minimise, then bring to the front with the focus.
    void bring_forward();
    void send_menu(const char* id) { bridge_.emit("menu", id); }
    void remember_geometry();
    void remember_state(GdkWindowState flags);

  private:
    void apply(const std::optional<app::WindowState>& saved);
    void track();

    GtkWindow* window_;
    WebKitWebView* view_;
    app::Bridge& bridge_;
    GtkPlatform& platform_;
    app::WindowState state_;
    std::function<void(const app::WindowState&)> on_destroyed_;
};

} // namespace kelvora::gtk
