/*
 * Writes timing marks to a file when one is named, and does nothing otherwise. The first-screen
 * watch injects a script that posts a message once the page has content, and a separate load
 * signal adds its own mark; both handlers end in the same append function.
 */
#include "gtk/marks.hpp"

#include <fstream>

namespace kelvora::gtk {

namespace {

// Injected before the page's elements exist, so it watches the whole document instead of the root,
// and an absent root counts as not ready. Disconnecting at the first content keeps later page
// changes from posting again.
constexpr const char* kFirstScreenScript = R"js((() => {
  const medir = () => requestAnimationFrame(() => requestAnimationFrame(() =>
    window.webkit.messageHandlers.kelvoraMarca.postMessage('primeira-tela')));
  const pronto = () => document.getElementById('root')?.hasChildNodes() ?? false;
  const observador = new MutationObserver(() => {
    if (pronto()) { observador.disconnect(); medir(); }
  });
  observador.observe(document, { childList: true, subtree: true });
})();)js";

} // namespace

void mark(const std::string& file, const char* name) {
    if (file.empty()) return;
    // The temporary stream closes at the end of the statement, so each line reaches the file at
    // once and later marks are appended after it.
    std::ofstream(file, std::ios::app) << name << ' ' << g_get_real_time() << '\n';
}

void watch_first_screen(const std::string& file, WebKitUserContentManager* content, WebKitWebView* view) {
    if (file.empty()) return;
    // The handlers run long after this call has returned, so they share a heap copy of the path
    // rather than the caller's reference.
    auto* owned = new std::string(file);
    WebKitUserScript* script =
        webkit_user_script_new(kFirstScreenScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    // Connected before the name is registered, so a message cannot arrive while nobody is
    // listening.
    g_signal_connect(content, "script-message-received::kelvoraMarca",
                     G_CALLBACK(+[](WebKitUserContentManager*, gpointer, gpointer f) {
                         mark(*static_cast<std::string*>(f), "primeira-tela");
                     }),
                     owned);
    webkit_user_content_manager_register_script_message_handler(content, "kelvoraMarca");
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer f) {
                         if (e == WEBKIT_LOAD_FINISHED) mark(*static_cast<std::string*>(f), "carregada");
                     }),
                     owned);
}

} // namespace kelvora::gtk
