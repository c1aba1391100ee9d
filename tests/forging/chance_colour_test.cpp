/*
 * Checks the colour ramp of a chance at five points from 0 to 100 and one above.
 */
#include "forging/screen/upgrade_tab_manager.h"

#include <gtest/gtest.h>

namespace {

TEST(ChanceColourTest, RedThroughYellowToGreen) {
    struct ColourCase {
        float percent;
        Engine::Color colour;
    };
    // The rows from 50 up fit red = 2 - percent / 50 without a clamp: 150 gives -1.
    const ColourCase cases[] = {
        {0.0f, {1.0f, 0.0f, 0.0f, 1.0f}},  {25.0f, {1.0f, 0.5f, 0.0f, 1.0f}},  {50.0f, {1.0f, 1.0f, 0.0f, 1.0f}},
        {75.0f, {0.5f, 1.0f, 0.0f, 1.0f}}, {100.0f, {0.0f, 1.0f, 0.0f, 1.0f}}, {150.0f, {-1.0f, 1.0f, 0.0f, 1.0f}},
    };
    for (const ColourCase& c : cases) {
        const Engine::Color got = UpgradeTabManager::GetColorByPercent(c.percent);
        EXPECT_EQ(got, c.colour) << c.percent << " gave " << got.r << ", " << got.g << ", " << got.b;
    }
}

}  // namespace
