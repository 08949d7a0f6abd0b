#pragma once

#include <string>
#include <webkit2/webkit2.h>

namespace kelvora::gtk {

// Benchmark only (--marks FILE): appends "<name> <wall-clock microseconds>" lines to FILE at start,
// when the page has loaded, and when its first screen has been painted (the page's root has content
// and two animation frames have passed).
void mark(const std::string& file, const char* name);
void watch_first_screen(const std::string& file, WebKitUserContentManager* content, WebKitWebView* view);

} // namespace kelvora::gtk
