// The costume list as the player sees it at 540 x 960, in English and Korean: the
// blacksmith assembled in each preview, the names and bonuses legible, the price on a green
// button, the wear button blue and the worn costume marked in gold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/backends/video.h"
#include "engine/drawing/draw_list.h"
#include "engine/drawing/image.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/text/localization.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "progression/costumes/costume_list_item.h"
#include "scene/game_scene.h"
#include "support/fresh_game_state.h"
#include "support/game_host.h"
#include "support/scene_picture.h"
#include "ui/list/list_item_manager_script.h"
#include "ui/tabs/under_tab.h"

using namespace Engine;

using namespace ScenePicture;

namespace {

class CostumeListPicture : public ::testing::TestWithParam<const char*> {
protected:
    FreshGameState fresh{{.unloadTerms = true, .questIndex = 1, .noTutorial = true}};
    GameHost host{GameScene::Build, 20261225};
    FrameGrabber pictures;

    void SetUp() override {
        ASSERT_TRUE(Localization::Load());
        ASSERT_TRUE(Localization::SetLanguage(GetParam()));
        host.Step(2);
        PlayerDataClass& data = SaveManager::data;
        data.gem = 1000;
        data.costumeUnlocked[2] = true;
        data.playerCostumeIndex = 2;
        host.Press("Canvas/TabBar/ShopTabButton");
        host.StepSeconds(0.5);
    }

    // The entry object that shows costume k now, or null.
    CostumeListItem* Entry(std::int32_t k) {
        auto* list = host.Find("Canvas/UnderTabs/ShopTab/Panel/CostumeTabView")->GetComponent<ListItemManagerScript>();
        for (const ListItemManagerScript::Entry& e : list->myScrollContents) {
            if (e.index == k && e.item) return dynamic_cast<CostumeListItem*>(e.item.get());
        }
        return nullptr;
    }

    Frame Draw() { return pictures.Draw(); }
    double Coverage(GameObject& go, const Frame& shown) { return pictures.Coverage(go, shown); }
    void Keep(const char* name) { ASSERT_TRUE(pictures.Keep(host.dataDir(), std::string(name) + "_" + GetParam())); }
};

TEST_P(CostumeListPicture, ShowsEachCostumeItsTextsAndItsState) {
    ASSERT_TRUE(pictures.ok());
    const Frame screen = Draw();
    Keep("costume_list");

    for (std::int32_t k = 0; k < 4; ++k) {
        SCOPED_TRACE("costume " + std::to_string(k));
        ASSERT_NE(Entry(k), nullptr);
        CostumeListItem& entry = *Entry(k);
        const PixelBox entryBox = BoxOf(*entry.gameObject());
        EXPECT_GE(entryBox.y0, 0);
        EXPECT_LE(entryBox.y1, kHeight);

        // The preview: the figure fills a fair part of its field, the head in the upper part.
        GameObject& preview = *entry.headImage->transform()->parent()->gameObject();
        const PixelBox field = BoxOf(preview);
        GameObject* parts[] = {entry.headImage->gameObject(), entry.bodyImage->gameObject(),
                               entry.armImage->gameObject()};
        for (GameObject* part : parts) part->SetActive(false);
        const Frame bare = Draw();
        for (GameObject* part : parts) part->SetActive(true);
        EXPECT_GT(ChangedShare(screen, bare, field), 0.12) << "no blacksmith in the preview";
        entry.headImage->gameObject()->SetActive(false);
        const Frame headless = Draw();
        entry.headImage->gameObject()->SetActive(true);
        EXPECT_GT(ChangedShare(screen, headless, field.Top(0.45f)),
                  4.0 * ChangedShare(screen, headless, field.Bottom(0.45f)))
            << "the head is not on the shoulders";
        EXPECT_GT(Coverage(*entry.armImage->gameObject(), screen), 0.1) << "the arm is hidden";

        // Letters cover a fair part of the name and the bonus, in either language.
        const double name = Coverage(*entry.costumeNameText->gameObject(), screen);
        EXPECT_GT(name, 0.05);
        EXPECT_LT(name, 0.6);
        const double effect = Coverage(*entry.effectText->gameObject(), screen);
        EXPECT_GT(effect, 0.04);
        EXPECT_LT(effect, 0.6);
    }

    for (std::int32_t k = 0; k < 3; ++k) ASSERT_NE(Entry(k), nullptr);
    // The price on a green button; the wear button blue; the worn costume's plate gold and
    // its preview lit.
    const Color buy = Median(screen, BoxOf(*Entry(1)->purchaseButton->gameObject()));
    EXPECT_GT(buy.g, buy.r + 0.15f);
    EXPECT_GT(buy.g, buy.b + 0.15f);
    EXPECT_GT(Coverage(*Entry(1)->costumeCostText->gameObject(), screen), 0.05) << "no price on the button";
    const Color wear = Median(screen, BoxOf(*Entry(0)->equipButton->gameObject()));
    EXPECT_GT(wear.b, wear.r + 0.15f);
    GameObject& worn = *Entry(2)->equipedObject;
    const Color plate = Median(screen, BoxOf(*worn.transform()->Find("Plate")->gameObject()));
    // A gold ribbon under its label: warm, red over green over blue, far from the blue and
    // green buttons of the other entries.
    EXPECT_GT(plate.r, 0.5f);
    EXPECT_GT(plate.r, plate.g + 0.12f);
    EXPECT_GT(plate.g, plate.b + 0.12f);
    worn.SetActive(false);
    const Frame unmarked = Draw();
    worn.SetActive(true);
    EXPECT_GT(ChangedShare(screen, unmarked, BoxOf(*Entry(2)->headImage->transform()->parent()->gameObject())), 0.1)
        << "the worn costume's preview is not lit";
}

INSTANTIATE_TEST_SUITE_P(Languages, CostumeListPicture, ::testing::Values("English", "Korean"));

}  // namespace
