// The bare-WebKitGTK reference for the benchmark: one GTK window with one web view on a tiny page,
// writing the same timing marks as the program's --marks switch.
//   kelvora_sonda <marks file>
#include <fstream>
#include <string>
#include <webkit2/webkit2.h>

namespace {

std::string marks;

// Opens the file for each mark and closes it at the end of the statement, so a mark is written out
// even if the process is killed later. Append mode keeps marks from earlier runs. The time is
// wall-clock microseconds, comparable across processes.
void mark(const char* name) {
    std::ofstream(marks, std::ios::app) << name << ' ' << g_get_real_time() << '\n';
}

// The first frame callback runs before the text is painted; the second runs in the following
// frame, so the message marks a frame already produced.
constexpr const char* kPage = R"html(<!doctype html><html lang="pt-BR"><body><div id="root"></div><script>
document.getElementById('root').textContent = 'Sonda';
requestAnimationFrame(() => requestAnimationFrame(() =>
  window.webkit.messageHandlers.kelvoraMarca.postMessage('primeira-tela')));
</script></body></html>)html";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    marks = argv[1];
    // Taken before gtk_init so that toolkit start-up counts in the measured time.
    mark("main");
    gtk_init(nullptr, nullptr);
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // Connected before the handler is registered, so no message can arrive unheard. The name after
    // "::" must match the registered one and the one the page posts to.
    g_signal_connect(
        content, "script-message-received::kelvoraMarca",
        G_CALLBACK(+[](WebKitUserContentManager*, gpointer, gpointer) { mark("primeira-tela"); }), nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "kelvoraMarca");
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer) {
                         if (e == WEBKIT_LOAD_FINISHED) mark("carregada");
                     }),
                     nullptr);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    // Closing the window is what ends the main loop; the marks themselves do not stop the program.
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_html(view, kPage, "https://sonda.invalid/");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
