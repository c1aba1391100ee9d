#pragma once

// The real game scene with the collection's paths and the moves a player makes on it, for
// the collection's tests.
#include <gtest/gtest.h>

#include <string>

#include "core/game_scene_popup_index.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/widgets/event_system.h"
#include "progression/collection/collection_detail_popup.h"
#include "progression/collection/collection_hammer_item.h"
#include "progression/collection/collection_sword_item.h"
#include "scene/game_scene.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"
#include "ui/list/list_item_manager_script.h"
#include "ui/popup_manager.h"
#include "ui/tabs/under_tab.h"

namespace CollectionScene {

constexpr const char* kCollectionButton = "Canvas/TabBar/CollectionButton";
constexpr const char* kPanel = "Canvas/UnderTabs/CollectionTab/Panel";
constexpr const char* kShade = "Canvas/UnderTabs/CollectionTab/Shade";
constexpr const char* kSwordView = "Canvas/UnderTabs/CollectionTab/Panel/SwordTabView";
constexpr const char* kHammerView = "Canvas/UnderTabs/CollectionTab/Panel/HammerTabView";
constexpr const char* kSwordCategory =
    "Canvas/UnderTabs/CollectionTab/Panel/CollectionTabGroup/Categories/SwordCategoryButton";
constexpr const char* kHammerCategory =
    "Canvas/UnderTabs/CollectionTab/Panel/CollectionTabGroup/Categories/HammerCategoryButton";
constexpr const char* kDialog = "PopupCanvas/Popups/CollectionDetail_Popup";
constexpr const char* kEquip = "PopupCanvas/Popups/CollectionDetail_Popup/EquipCostumeButton";
constexpr const char* kClose = "PopupCanvas/Popups/CollectionDetail_Popup/CloseButton";

constexpr const char* kOpenSound = "Sounds/SFX/MoneyTabOpen";
constexpr const char* kPop = "Sounds/SFX/pop";
constexpr const char* kClick = "Sounds/SFX/ButtonClick";

constexpr auto kDetailSlot = GameScenePopupIndex::CollectionDetail_Popup;

class Fixture : public ::testing::Test {
protected:
    // Past the first quest: no tutorial lifts a control.
    FreshGameState fresh{{.gameTerms = true, .questIndex = 1, .noTutorial = true}};
    GameHost host{GameScene::Build, 20261223};
    PlayerDataClass& data = SaveManager::data;

    void Open() {
        host.Press(kCollectionButton);
        host.StepSeconds(0.4);  // slid in: its entries lie where a finger would touch them
    }
    void Close() {
        host.Press(kShade);
        host.StepSeconds(0.4);
    }
    void ShowHammers() {
        host.Press(kHammerCategory);
        host.Step(2);
    }
    ListItemManagerScript* List(const char* view) { return host.Find(view)->GetComponent<ListItemManagerScript>(); }
    CollectionDetail_Popup* Detail() { return host.Find(kDialog)->GetComponent<CollectionDetail_Popup>(); }
    bool DetailOpen() const { return PopupManager::instance->IsOpen(kDetailSlot); }

    // The object of list that shows entry id now, or null.
    template <class Entry>
    static Entry* Showing(ListItemManagerScript* list, int id) {
        for (int i = 0; i < list->targetContent->childCount(); ++i) {
            auto* entry = list->targetContent->GetChild(i)->gameObject()->GetComponent<Entry>();
            if (entry != nullptr && entry->myId == id && entry->transform()->localScale().x > 0.0f) return entry;
        }
        return nullptr;
    }
    // Scrolls list so that entry id's row is at the top of the window, and returns its object.
    template <class Entry>
    Entry* ScrollTo(ListItemManagerScript* list, int id) {
        const int row = id / list->widthCount;
        list->targetContent->set_anchoredPosition({0.0f, static_cast<float>(row) * list->margin.y});
        host.Step(3);
        auto* entry = Showing<Entry>(list, id);
        EXPECT_NE(entry, nullptr) << "entry " << id << " is not shown";
        return entry;
    }

    // A finger's tap on the object's centre, through the event system: whatever lies in
    // front of it takes the touch.
    void Tap(const Engine::GameObject* object) {
        Engine::EventSystem events;
        const Engine::Vector2 at = object->transform()->position().xy();
        events.PointerDown(at);
        events.PointerUp(at);
        host.Step();
    }

    // Opens the detail of an entry of the open tab by a tap; the tab's view must show it.
    void OpenSwordDetail(int id) { Tap(ScrollTo<CollectionSwordItem>(List(kSwordView), id)->gameObject()); }
    void OpenHammerDetail(int id) { Tap(ScrollTo<CollectionHammerItem>(List(kHammerView), id)->gameObject()); }
    void CloseDetail() {
        host.Press(kClose);
        host.StepSeconds(0.4);
    }

    static int Plays(const std::string& clip) { return GameChecks::Plays(clip); }
};

}  // namespace CollectionScene
