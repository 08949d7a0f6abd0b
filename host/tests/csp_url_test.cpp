#include "app/csp.hpp"
#include "app/url.hpp"

#include <gtest/gtest.h>

using namespace kelvora::app;

namespace {

TEST(Csp, BackendOriginOverHttpAndWebSocket) {
    EXPECT_EQ(content_security_policy("http://127.0.0.1:54321"),
              "default-src 'self'; connect-src 'self' http://127.0.0.1:54321 ws://127.0.0.1:54321; "
              "font-src 'self' data:; img-src 'self' data: blob: http://127.0.0.1:54321; "
              "style-src 'self' 'unsafe-inline'");
    EXPECT_EQ(content_security_policy("https://Projeto.Backend.example/rest/v1?x=1"),
              "default-src 'self'; connect-src 'self' https://projeto.backend.example "
              "wss://projeto.backend.example; "
              "font-src 'self' data:; img-src 'self' data: blob: https://projeto.backend.example; "
              "style-src 'self' 'unsafe-inline'");
    // Anything that is not an http(s) address opens nothing up.
    for (const char* bad :
         {"", "ftp://x", "http://", "javascript:alert(1)", "http://a b", "http://x;'unsafe-eval'"})
        EXPECT_EQ(content_security_policy(bad),
                  "default-src 'self'; connect-src 'self'; font-src 'self' data:; "
                  "img-src 'self' data: blob:; style-src 'self' 'unsafe-inline'")
            << bad;
}

TEST(Url, ExternalAddressesAreWebMailAndPhoneOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"https://ostrevin.com.br", true},
        {"HTTP://example.com/a?b#c", true},
        {"mailto:loja@example.com", true},
        {"tel:+5511999990000", true},
        {"https://wa.me/5511999990000?text=Ol%C3%A1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"kelvora://app/index.html", false},
        {"data:text/html,oi", false},
        {"https:example.com", false},
        {"https://", false},
        {"mailto:", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
        {"", false},
        {"//example.com", false},
    };
    for (const auto& [url, ok] : cases)
        EXPECT_EQ(opens_externally(url), ok) << url;
}

TEST(Url, OnlyTheProgramsOwnPagesStayInTheWindow) {
    const std::pair<const char*, bool> cases[] = {
        {"kelvora://app/index.html", true},
        {"kelvora://app/index.html#/ordens", true},
        {"about:blank", true},
        {"about:srcdoc", true},
        {"kelvora://app", false},
        {"kelvora://outro/index.html", false},
        {"kelvora://app.evil/x", false},
        {"https://example.com", false},
        {"file:///etc/passwd", false},
        {"about:config", false},
    };
    for (const auto& [url, ok] : cases)
        EXPECT_EQ(stays_in_window(url), ok) << url;
}

} // namespace
