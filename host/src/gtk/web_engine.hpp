#pragma once

#include "app/bridge.hpp"
#include "app/context.hpp"
#include "app/options.hpp"

#include <webkit2/webkit2.h>

namespace kelvora::gtk {

// The web context (scheme, storage, automation) and the content manager (bridge script and channel)
// that every view of the program shares.
struct WebEngine {
    WebKitWebContext* context = nullptr;
    WebKitUserContentManager* content = nullptr;
};

WebEngine make_web_engine(const app::Context& ctx, const app::Options& options, app::Bridge& bridge);

// A view on the engine, with the program's settings; `automation` for views WebDriver creates.
WebKitWebView* make_web_view(const WebEngine& engine, bool automation);

} // namespace kelvora::gtk
