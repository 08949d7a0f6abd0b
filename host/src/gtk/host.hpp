#pragma once

#include "app/context.hpp"
#include "app/options.hpp"

namespace kelvora::gtk {

// The GTK + WebKitGTK host: runs the application until it ends; returns the exit status.
// Everything toolkit-specific lives behind this call.
int run(const app::Context& context, const app::Options& options);

} // namespace kelvora::gtk
