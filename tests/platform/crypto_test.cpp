#include <gtest/gtest.h>

#include <array>
#include <set>

#include "base/log.h"
#include "platform/secure_random.h"

TEST(SecureRandomBytes, FillsTheWholeBufferWithFreshBytes) {
    Engine::LogCapture log;
    // Sentinels in both buffers: after the call, two 64-byte draws matching each other or
    // keeping the sentinel at either end would be a failure, not chance.
    std::array<std::uint8_t, 66> a{};
    std::array<std::uint8_t, 66> b{};
    a.fill(0xA5);
    b.fill(0xA5);
    ASSERT_TRUE(Engine::SecureRandomBytes(std::span(a).subspan(1, 64)));
    ASSERT_TRUE(Engine::SecureRandomBytes(std::span(b).subspan(1, 64)));
    EXPECT_EQ(a.front(), 0xA5);
    EXPECT_EQ(a.back(), 0xA5);
    EXPECT_NE(std::vector(a.begin() + 1, a.end() - 1), std::vector(b.begin() + 1, b.end() - 1));
    // 64 random bytes take many distinct values; an unfilled or constant buffer takes one.
    EXPECT_GT(std::set(a.begin() + 1, a.end() - 1).size(), 20u);
    EXPECT_TRUE(Engine::SecureRandomBytes({}));
    EXPECT_TRUE(log.lines().empty());
}
