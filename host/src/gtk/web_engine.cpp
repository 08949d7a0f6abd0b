#include "gtk/web_engine.hpp"

#include "app/bridge_script.hpp"
#include "app/folder_page.hpp"
#include "app/identity.hpp"
#include "app/page_files.hpp"

#include <memory>
#include <string>

namespace kelvora::gtk {

namespace {

struct SchemeSource {
    std::string csp;
    std::string test_page; // empty: the embedded page
};

void respond(WebKitURISchemeRequest* request, guint status, std::string body, std::string_view type,
             const std::string& csp) {
    auto* owned = new std::string(std::move(body));
    GBytes* bytes = g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, status, nullptr);
    const std::string content_type(type);
    webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
    // The header list replaces what set_content_type gave, so the type goes in it too.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", content_type.c_str());
    soup_message_headers_append(headers, "Content-Security-Policy", csp.c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    soup_message_headers_append(headers, "Cache-Control", "no-cache");
    webkit_uri_scheme_response_set_http_headers(response, headers); // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto* source = static_cast<const SchemeSource*>(data);
    const std::string own = std::string(app::kOrigin) + "/";
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const char* path = webkit_uri_scheme_request_get_path(request);
    std::optional<app::PageResource> resource;
    if (uri != nullptr && path != nullptr && std::string_view(uri).substr(0, own.size()) == own)
        resource = source->test_page.empty() ? app::page_resource(path)
                                             : app::folder_resource(source->test_page, path);
    if (resource)
        respond(request, 200, std::move(resource->body), resource->content_type, source->csp);
    else
        respond(request, 404, "Não encontrado", "text/plain; charset=utf-8", source->csp);
}

// Holds a page's pending promise until the bridge answers it.
class PendingReply {
  public:
    PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
        : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
    ~PendingReply() {
        webkit_script_message_reply_unref(reply_);
        g_object_unref(context_);
    }
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    void send(const app::Outcome& outcome) {
        if (!outcome.ok) {
            webkit_script_message_reply_return_error_message(reply_, outcome.error.c_str());
            return;
        }
        const std::string json = outcome.value.dump();
        JSCValue* value = jsc_value_new_from_json(context_, json.c_str());
        webkit_script_message_reply_return_value(reply_, value);
        g_object_unref(value);
    }

  private:
    WebKitScriptMessageReply* reply_;
    JSCContext* context_;
};

gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                           gpointer data) {
    auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
    try {
        gchar* json = jsc_value_to_json(value, 0);
        auto message = app::Json::parse(json != nullptr ? json : "null", nullptr, false);
        g_free(json);
        static_cast<app::Bridge*>(data)->receive(message,
                                                 [pending](const app::Outcome& o) { pending->send(o); });
    } catch (const std::exception& e) {
        pending->send(app::Outcome::failure(e.what()));
    }
    return TRUE;
}

std::string user_folder(const gchar* base) {
    return std::string(base) + "/" + app::kIdentifier;
}

} // namespace

WebEngine make_web_engine(const app::Context& ctx, const app::Options& options, app::Bridge& bridge) {
    const auto data_dir = user_folder(g_get_user_data_dir());
    const auto cache_dir = user_folder(g_get_user_cache_dir());
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
    WebEngine engine;
    engine.context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    webkit_web_context_set_cache_model(engine.context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

    auto* source = new SchemeSource{ctx.content_security_policy, options.test_page};
    webkit_web_context_register_uri_scheme(engine.context, app::kScheme, on_scheme_request, source,
                                           [](gpointer p) { delete static_cast<SchemeSource*>(p); });
    // Secure, so that the page is a secure context (clipboard, storage).
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(engine.context);
    webkit_security_manager_register_uri_scheme_as_secure(security, app::kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app::kScheme);

    engine.content = webkit_user_content_manager_new();
    WebKitUserScript* script =
        webkit_user_script_new(app::kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(engine.content, script);
    webkit_user_script_unref(script);
    g_signal_connect(engine.content,
                     (std::string("script-message-with-reply-received::") + app::kBridgeHandler).c_str(),
                     G_CALLBACK(on_bridge_message), &bridge);
    webkit_user_content_manager_register_script_message_handler_with_reply(engine.content,
                                                                           app::kBridgeHandler, nullptr);
    if (options.automation) webkit_web_context_set_automation_allowed(engine.context, TRUE);
    return engine;
}

WebKitWebView* make_web_view(const WebEngine& engine, bool automation) {
    WebKitSettings* settings =
        webkit_settings_new_with_settings("enable-developer-extras", FALSE, "javascript-can-access-clipboard",
                                          TRUE, "enable-write-console-messages-to-stdout", FALSE,
                                          "enable-back-forward-navigation-gestures", FALSE, nullptr);
    auto* view = WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", engine.context, "user-content-manager", engine.content,
        "settings", settings, "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
    g_object_unref(settings);
    GdkRGBA background;
    gdk_rgba_parse(&background, app::kBackgroundColour);
    webkit_web_view_set_background_color(view, &background);
    return view;
}

} // namespace kelvora::gtk
