#include "app/identity.hpp"

#include <gtest/gtest.h>
#include <string_view>

TEST(Identity, NamesTheProduct) {
    EXPECT_EQ(std::string_view(kelvora::app::kProductName), "Kelvora");
    EXPECT_EQ(std::string_view(kelvora::app::kVersion), "0.1.0");
}
