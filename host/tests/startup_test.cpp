#include "app/context.hpp"
#include "app/options.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <stdexcept>

using namespace kelvora::app;

namespace {

TEST(Startup, ContextIsBuiltOnAThreadWithAnEightMebibyteStack) {
    std::size_t stack = 0;
    pthread_t caller = pthread_self();
    bool other_thread = false;
    ASSERT_TRUE(run_on_large_stack([&] {
        pthread_attr_t attr;
        ASSERT_EQ(pthread_getattr_np(pthread_self(), &attr), 0);
        pthread_attr_getstacksize(&attr, &stack);
        pthread_attr_destroy(&attr);
        other_thread = !pthread_equal(caller, pthread_self());
    }));
    EXPECT_TRUE(other_thread);
    EXPECT_GE(stack, kContextStackSize);
}

TEST(Startup, FailuresOfTheContextComeBackToTheCaller) {
    EXPECT_THROW(run_on_large_stack([] { throw std::runtime_error("falhou"); }), std::runtime_error);
    const auto context = build_context();
    EXPECT_EQ(context.start_url, "kelvora://app/index.html");
    EXPECT_NE(context.content_security_policy.find("default-src 'self'"), std::string::npos);
}

TEST(Startup, OnlyTestBuildsReadTheTestSwitches) {
    const std::vector<std::string> args{"--automation", "--test-page", "/tmp/p",
                                        "--marks",      "/tmp/m",      "solto"};
    const auto test = parse_options(args, true);
    EXPECT_TRUE(test.automation);
    EXPECT_EQ(test.test_page, "/tmp/p");
    EXPECT_EQ(test.marks, "/tmp/m");
    const auto release = parse_options(args, false);
    EXPECT_FALSE(release.automation);
    EXPECT_TRUE(release.test_page.empty());
    EXPECT_TRUE(release.marks.empty());
    EXPECT_TRUE(parse_options({"--test-page"}, true).test_page.empty()) << "a switch without its value";
}

} // namespace
