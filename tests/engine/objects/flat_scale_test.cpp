// UI objects flattened in depth (scale (1, 1, 0), as list entries are shown) still invert:
// hit tests and re-parenting inside them land where the point is, not at the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/widgets/event_system.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A canvas holding Entry, flattened and placed with its centre at (300, 400), and in it
// Badge, a 100 x 60 picture centred 50 right of and 20 above the entry's centre.
class FlatEntry : public ::testing::Test {
protected:
    GameHost host;
    EventSystem events;
    GameObject* canvas = nullptr;
    GameObject* entry = nullptr;
    GameObject* badge = nullptr;

    void SetUp() override {
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->rectTransform()->Stretch();
        entry = GameObject::CreateUI("Entry", canvas->transform());
        entry->rectTransform()->Place({0, 0}, {0.5f, 0.5f}, {300, 400}, {180, 200});
        entry->transform()->set_localScale({1, 1, 0});
        badge = GameObject::CreateUI("Badge", entry->transform());
        badge->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {100, 60});
        badge->AddComponent<Image>();
    }
};

struct HitCase {
    Vector2 point;
    bool hitsBadge;
    friend void PrintTo(const HitCase& c, std::ostream* os) {
        *os << "(" << c.point.x << ", " << c.point.y << ") " << (c.hitsBadge ? "hits" : "misses");
    }
};

class FlatEntryHits : public FlatEntry, public ::testing::WithParamInterface<HitCase> {};

TEST_P(FlatEntryHits, APointHitsOnlyWhatLiesUnderIt) {
    EXPECT_EQ(events.Raycast(GetParam().point), GetParam().hitsBadge ? badge : nullptr);
}

// The badge covers (300..400, 390..450) on the canvas; the entry's centre is outside it.
INSTANTIATE_TEST_SUITE_P(Objects, FlatEntryHits,
                         ::testing::Values(HitCase{{350, 420}, true}, HitCase{{305, 395}, true},
                                           HitCase{{290, 400}, false}, HitCase{{250, 420}, false},
                                           HitCase{{350, 470}, false}));

TEST_F(FlatEntry, CanvasPointsMapBackIntoTheEntry) {
    const Vector3 local = badge->transform()->InverseTransformPoint({360, 430, 0});
    ASSERT_TRUE(Finite(local));
    EXPECT_NEAR(local.x, 10.0f, 1e-3f);
    EXPECT_NEAR(local.y, 10.0f, 1e-3f);
}

TEST_F(FlatEntry, AChildMovedIntoTheEntryKeepsItsPlace) {
    GameObject* label = GameObject::CreateUI("Label", canvas->transform());
    label->rectTransform()->Place({0, 0}, {0.5f, 0.5f}, {330, 370}, {40, 40});
    label->transform()->SetParent(entry->transform(), true);
    const Vector3 local = label->transform()->localPosition();
    ASSERT_TRUE(Finite(local));
    ASSERT_TRUE(Finite(label->transform()->localScale()));
    EXPECT_NEAR(local.x, 30.0f, 1e-3f);
    EXPECT_NEAR(local.y, -30.0f, 1e-3f);
    const Vector3 world = label->transform()->position();
    EXPECT_NEAR(world.x, 330.0f, 1e-3f);
    EXPECT_NEAR(world.y, 370.0f, 1e-3f);

    // And out again, to the canvas, still in place.
    badge->transform()->SetParent(canvas->transform(), true);
    ASSERT_TRUE(Finite(badge->transform()->localPosition()));
    EXPECT_NEAR(badge->transform()->position().x, 350.0f, 1e-3f);
    EXPECT_NEAR(badge->transform()->position().y, 420.0f, 1e-3f);
}

// A layout scale (a dialog fitted to a small screen) draws and hits like a scale on top of
// the local one, which stays its owner's to read and tween.
TEST_F(FlatEntry, ALayoutScaleShrinksWhatItHoldsAndLeavesTheLocalScale) {
    ASSERT_EQ(events.Raycast({380, 440}), badge);
    entry->transform()->set_layoutScale({0.5f, 0.5f, 1.0f});
    EXPECT_EQ(entry->transform()->localScale(), Vector3(1, 1, 0));
    EXPECT_EQ(entry->transform()->lossyScale(), Vector3(0.5f, 0.5f, 0.0f));
    // The badge is now 50 x 30, centred at (325, 410): (300..350, 395..425).
    EXPECT_EQ(events.Raycast({340, 420}), badge);
    EXPECT_EQ(events.Raycast({380, 440}), nullptr);
}

}  // namespace
