#pragma once

#include "app/bridge.hpp"

#include <gtk/gtk.h>

namespace kelvora::gtk {

// The native facilities the bridge offers: the save dialog and the system's URL handler.
class GtkPlatform : public app::Platform {
  public:
    void set_parent(GtkWindow* parent) { parent_ = parent; }

    void save_dialog(const app::SaveDialogOptions& options,
                     std::function<void(std::optional<std::string>)> done) override;
    std::optional<std::string> open_url(const std::string& url) override;

  private:
    GtkWindow* parent_ = nullptr;
};

} // namespace kelvora::gtk
