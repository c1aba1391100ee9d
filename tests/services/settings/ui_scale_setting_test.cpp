// The settings dialog's UI scale: the canvas each offered scale gives, and which scale a
// run starts with.
#include <gtest/gtest.h>

#include "engine/objects/rect_transform.h"
#include "platform/application.h"
#include "platform/desktop_settings.h"
#include "services/settings/setting_popup.h"
#include "support/temp_folder.h"

using namespace Engine;

namespace {

// Both tests work on the dialog's static functions alone, with no scene built. The first turns
// percents into canvas sizes; the second follows a percent from the settings file or the command
// line to the root size. That second path runs through process-wide state, so the test sets the
// command-line scale, root size and data path back as it goes.
TEST(SettingsUiScale, EachOfferedScaleGivesTheReferenceCanvasDividedByIt) {
    const struct {
        int percent;
        float width;
        float height;
    } cases[] = {
        {90, 1200.0f, 2133.333f},
        {100, 1080.0f, 1920.0f},
        {110, 981.818f, 1745.455f},
        {120, 900.0f, 1600.0f},
        {130, 830.769f, 1476.923f},
        // Off the offered steps: the nearest one.
        {85, 1200.0f, 2133.333f},
        {200, 830.769f, 1476.923f},
        {0, 1200.0f, 2133.333f},
    };
    // For 120 the size is 1080 / 1.2 = 900 by 1920 / 1.2 = 1600; 200 is taken as 130, the highest
    // step.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        const Vector2 size = Setting_Popup::CanvasSizeForScale(c.percent);
        EXPECT_NEAR(size.x, c.width, 0.01f);
        EXPECT_NEAR(size.y, c.height, 0.01f);
    }
}

TEST(SettingsUiScale, ARunStartsWithTheCommandLinesScaleElseTheRememberedOne) {
    TempFolder folder{"ferrowin-ui-scale"};
    const std::filesystem::path before = Application::persistentDataPath();
    Application::SetPersistentDataPath(folder.path());
    EXPECT_EQ(Setting_Popup::StartUiScale(), 100) << "nothing remembered";
    DesktopSettingsValues values;
    values.uiScale = 120;
    ASSERT_TRUE(DesktopSettings::Store(folder.path(), values));
    EXPECT_EQ(Setting_Popup::StartUiScale(), 120);
    Setting_Popup::commandLineUiScale = 90;
    EXPECT_EQ(Setting_Popup::StartUiScale(), 90);
    // With the command line's scale back at zero, the stored 120 counts again.
    Setting_Popup::commandLineUiScale = 0;

    Setting_Popup::ApplyUiScale(Setting_Popup::StartUiScale());
    EXPECT_NEAR(RectTransform::RootSize().x, 900.0f, 0.01f);
    RectTransform::SetRootSize({1080.0f, 1920.0f});
    Application::SetPersistentDataPath(before);
}

}  // namespace
