// What the collection draws: the detail dialog's picture to the left of its text and about
// as large for a weapon as for a hammer, locked entries as dark silhouettes, and the mark of
// the worn hammer costume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "base/math.h"
#include "engine/backends/video.h"
#include "engine/drawing/draw_list.h"
#include "engine/drawing/image.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/text/localized_text.h"

#include "collection_fixture.h"
#include "support/scene_picture.h"

using namespace Engine;
using namespace CollectionScene;

using namespace ScenePicture;

namespace {

class CollectionPicture : public Fixture {
protected:
    FrameGrabber pictures;

    Frame Draw() { return pictures.Draw(); }
    PixelBox Drawn(GameObject* object) { return pictures.Drawn(*object); }
};

TEST_F(CollectionPicture, TheDetailShowsThePictureLeftOfItsTextAtOneSizeForWeaponsAndHammers) {
    ASSERT_TRUE(pictures.ok());
    data.highestSwordLevel = 30;
    data.hammerLevel = 60;
    host.Step(2);
    Open();
    for (const bool hammer : {false, true}) {
        SCOPED_TRACE(hammer ? "hammer" : "weapon");
        if (hammer) {
            ShowHammers();
            OpenHammerDetail(5);
        } else {
            OpenSwordDetail(25);
        }
        host.StepSeconds(0.4);  // popped in to its full size
        GameObject* dialog = host.Find(kDialog);
        const PixelBox frame = Around(*dialog, 900, 600);
        const int middle = (frame.x0 + frame.x1) / 2;

        const PixelBox picture = Drawn(Detail()->iconImage->gameObject());
        ASSERT_FALSE(picture.empty()) << "no picture drawn";
        EXPECT_LT(picture.x1, middle) << "the picture reaches the right half";
        EXPECT_GT(picture.x0, frame.x0);
        EXPECT_GT(picture.y0, frame.y0 + 65) << "the picture runs into the title band";
        // Weapons and hammers are drawn on canvases of one size; both show about 240 units
        // (120 pixels).
        EXPECT_GT(std::max(picture.width(), picture.height()), 85);
        EXPECT_LT(std::max(picture.width(), picture.height()), 140);

        const PixelBox text = Drawn(Detail()->effectText->gameObject());
        ASSERT_FALSE(text.empty()) << "no effect text drawn";
        EXPECT_GT(text.x0, picture.x1) << "the text overlaps the picture";
        EXPECT_LT(text.x1, frame.x1);

        if (hammer) {
            // The costume button lies under both, inside the dialog.
            const PixelBox button = Drawn(host.Find(kEquip));
            ASSERT_FALSE(button.empty());
            EXPECT_GT(button.y0, picture.y1 - 5);
            EXPECT_GT(button.y0, text.y1);
            EXPECT_LT(button.y1, frame.y1);
        }
        CloseDetail();
    }
}

TEST_F(CollectionPicture, LockedEntriesAreDarkAndTheWornHammerGlows) {
    ASSERT_TRUE(pictures.ok());
    data.hammerLevel = 10;  // hammers 0 and 1
    host.Step(2);
    Open();
    ShowHammers();
    ListItemManagerScript* hammers = List(kHammerView);
    auto iconBox = [&](int id) {
        return Around(*Showing<CollectionHammerItem>(hammers, id)->iconImage->gameObject(), 160, 160);
    };
    const Frame plain = Draw();
    const float unlocked = Brightness(plain, iconBox(1));
    const float locked = Brightness(plain, iconBox(2));
    EXPECT_GT(unlocked, locked + 0.08f) << "a locked hammer shows as much as an unlocked one";
    EXPECT_LT(locked, 0.12f);

    // Worn as the hammer costume, hammer 1's entry is lit by its mark.
    OpenHammerDetail(1);
    host.Press(kEquip);
    host.StepSeconds(0.4);
    const Frame worn = Draw();
    const PixelBox entry = Around(*Showing<CollectionHammerItem>(hammers, 1)->gameObject(), 260, 280);
    EXPECT_GT(Brightness(worn, entry), Brightness(plain, entry) + 0.03f);
}

}  // namespace
