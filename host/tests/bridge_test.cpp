#include "app/bridge.hpp"

#include <gtest/gtest.h>
#include <vector>

using namespace kelvora::app;

namespace {

struct FakePlatform : Platform {
    std::vector<std::string> opened;
    std::optional<std::string> open_error;
    std::vector<SaveDialogOptions> dialogs;
    std::function<void(std::optional<std::string>)> pending_dialog;

    void save_dialog(const SaveDialogOptions& options,
                     std::function<void(std::optional<std::string>)> done) override {
        dialogs.push_back(options);
        pending_dialog = std::move(done);
    }
    std::optional<std::string> open_url(const std::string& url) override {
        opened.push_back(url);
        return open_error;
    }
};

struct Replies {
    std::vector<Outcome> got;
    Reply next() {
        return [this](const Outcome& o) { got.push_back(o); };
    }
};

class BridgeTest : public ::testing::Test {
  protected:
    BridgeTest() : bridge(platform, table()) {}
    static CommandTable table() {
        CommandTable t;
        t.add("eco", [](const Json& a) { return Outcome::success(a); });
        return t;
    }
    void send(const Json& message) { bridge.receive(message, replies.next()); }

    FakePlatform platform;
    Bridge bridge;
    Replies replies;
};

TEST_F(BridgeTest, InvokeRunsTheNamedCommandWithItsArguments) {
    send({{"metodo", "invoke"}, {"parametros", {{"comando", "eco"}, {"args", {{"x", 1}}}}}});
    send({{"metodo", "invoke"}, {"parametros", {{"comando", "nada"}}}});
    send({{"metodo", "invoke"}, {"parametros", Json::object()}});
    ASSERT_EQ(replies.got.size(), 3u);
    EXPECT_TRUE(replies.got[0].ok);
    EXPECT_EQ(replies.got[0].value, (Json{{"x", 1}}));
    EXPECT_EQ(replies.got[1].error, "comando desconhecido: nada");
    EXPECT_FALSE(replies.got[2].ok);
}

TEST_F(BridgeTest, MalformedMessagesAreAnsweredWithAnError) {
    for (const Json& m :
         {Json(nullptr), Json("x"), Json::object(), Json{{"metodo", 3}}, Json{{"metodo", "outro"}}})
        send(m);
    ASSERT_EQ(replies.got.size(), 5u);
    for (const auto& r : replies.got)
        EXPECT_FALSE(r.ok);
}

TEST_F(BridgeTest, OpenUrlPassesOnlyWebMailAndPhoneAddresses) {
    for (const char* url :
         {"https://ostrevin.com.br", "file:///etc/passwd", "javascript:alert(1)", "tel:+55119"})
        send({{"metodo", "openUrl"}, {"parametros", {{"url", url}}}});
    EXPECT_EQ(platform.opened, (std::vector<std::string>{"https://ostrevin.com.br", "tel:+55119"}));
    ASSERT_EQ(replies.got.size(), 4u);
    EXPECT_TRUE(replies.got[0].ok);
    EXPECT_FALSE(replies.got[1].ok);
    EXPECT_FALSE(replies.got[2].ok);

    platform.open_error = "nenhum programa";
    send({{"metodo", "openUrl"}, {"parametros", {{"url", "https://x.example"}}}});
    EXPECT_EQ(replies.got.back().error, "nenhum programa");
}

TEST_F(BridgeTest, EventsWaitForThePagesRequestAndArriveInOrder) {
    bridge.emit("menu", "nova-os");
    bridge.emit("menu", "painel");
    EXPECT_TRUE(replies.got.empty());
    send({{"metodo", "eventos"}});
    ASSERT_EQ(replies.got.size(), 1u);
    EXPECT_EQ(replies.got[0].value, Json::parse(R"([{"evento":"menu","payload":"nova-os"},
                                                    {"evento":"menu","payload":"painel"}])"));
    send({{"metodo", "eventos"}});
    EXPECT_EQ(replies.got.size(), 1u) << "held until there is something to send";
    bridge.emit("menu", "atualizar");
    ASSERT_EQ(replies.got.size(), 2u);
    EXPECT_EQ(replies.got[1].value[0]["payload"], "atualizar");
}

TEST_F(BridgeTest, ANewDocumentsRequestTakesOverAndTheQueueIsBounded) {
    int old_document = 0;
    bridge.receive({{"metodo", "eventos"}}, [&](const Outcome&) { ++old_document; });
    send({{"metodo", "eventos"}});
    for (std::size_t i = 0; i < Bridge::kMaxQueuedEvents; ++i)
        bridge.emit("menu", "x");
    EXPECT_EQ(old_document, 0);
    ASSERT_EQ(replies.got.size(), 1u);
    EXPECT_EQ(replies.got[0].value.size(), 1u);

    for (std::size_t i = 0; i < Bridge::kMaxQueuedEvents + 5; ++i)
        bridge.emit("menu", std::to_string(i));
    send({{"metodo", "eventos"}});
    const auto& batch = replies.got.back().value;
    ASSERT_EQ(batch.size(), Bridge::kMaxQueuedEvents);
    EXPECT_EQ(batch.front()["payload"], "5") << "the oldest are dropped";
}

TEST_F(BridgeTest, SaveDialogPassesOptionsAndAnswersWithThePathOrNull) {
    send({{"metodo", "saveDialog"}, {"parametros", Json::parse(R"({"defaultPath":"clientes.csv",
                                          "filters":[{"name":"CSV","extensions":["csv"]},{"name":"vazio","extensions":[]},
                                                     {"extensions":["txt", 3, ""]}, 7]})")}});
    ASSERT_EQ(platform.dialogs.size(), 1u);
    const auto& o = platform.dialogs[0];
    EXPECT_EQ(o.default_path, "clientes.csv");
    ASSERT_EQ(o.filters.size(), 2u);
    EXPECT_EQ(o.filters[0].name, "CSV");
    EXPECT_EQ(o.filters[0].extensions, std::vector<std::string>{"csv"});
    EXPECT_EQ(o.filters[1].extensions, std::vector<std::string>{"txt"});

    send({{"metodo", "saveDialog"}});
    ASSERT_EQ(replies.got.size(), 1u);
    EXPECT_FALSE(replies.got[0].ok) << "one dialog at a time";

    platform.pending_dialog("/home/loja/clientes.csv");
    EXPECT_EQ(replies.got.back().value, "/home/loja/clientes.csv");

    send({{"metodo", "saveDialog"}, {"parametros", Json::object()}});
    platform.pending_dialog(std::nullopt);
    EXPECT_TRUE(replies.got.back().ok);
    EXPECT_TRUE(replies.got.back().value.is_null());
}

} // namespace
