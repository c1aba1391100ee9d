/*
 * Builds a small popup scene by hand and checks that a single Escape is used once, whichever
 * component sees it first. The test parameter chooses the order: Build places the manager before
 * or after the popup slots, and SetUp controls which of the two wakes first. The test then opens
 * the console through the manager and sends two separate presses. If both components acted on the
 * first press, the exit question would already be open after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_scene_popup_index.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/text/text.h"
#include "engine/widgets/input.h"
#include "engine/widgets/input_field.h"
#include "services/console/console_popup.h"
#include "support/game_host.h"
#include "ui/popup_manager.h"
#include "ui/popup_object_parent.h"

using namespace Engine;

namespace {

// Whichever of the console and the popup manager reads the frame's keys first, one Escape
// closes the console and nothing else (the game's scene happens to put the manager first).
class ConsoleEscapeOrderTest : public ::testing::TestWithParam<bool> {
protected:
    PopupManager* manager = nullptr;
    GameObject* managerObject = nullptr;
    GameObject* consoleObject = nullptr;
    // Has to be declared after the three pointers. SetUp uses consoleObject before any step, so
    // Build has already run while host was constructed; pointers declared below it would be reset
    // to nullptr afterwards.
    GameHost host{[this] { Build(); }};

    // Components join the frame's order when they first wake; the console's dialog wakes
    // at its first opening, so the manager is woken after it to put the console first.
    void SetUp() override {
        if (GetParam()) {
            // Activated directly, not through the manager, which is still inactive here. The step
            // lets the console wake; it is hidden again before the manager starts.
            consoleObject->SetActive(true);
            host.Step(1);
            consoleObject->SetActive(false);
            managerObject->SetActive(true);
        }
        host.Step(1);
    }
    void Build() {
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->rectTransform()->Stretch();
        GameObject* root = GameObject::CreateUI("Popups", canvas->transform());
        root->rectTransform()->Stretch();
        GameObject* shade = GameObject::CreateUI("Shade", root->transform());
        shade->AddComponent<Image>();
        shade->SetActive(false);
        const bool consoleFirst = GetParam();
        if (!consoleFirst) managerObject = GameObject::CreateUI("Manager", root->transform());
        std::vector<Ref<GameObject>> slots;
        for (int i = 0; i < kGameScenePopupCount; ++i) {
            GameObject* go = GameObject::CreateUI("Slot" + std::to_string(i), root->transform());
            go->transform()->set_localScale(Vector3::Zero());
            // A slot's position in the list is its popup index, so the console must be created at
            // exactly this turn of the loop. The other slots get a plain PopupObjectParent.
            if (i == static_cast<int>(GameScenePopupIndex::Console_Popup)) {
                consoleObject = go;
                auto* console = go->AddComponent<Console_Popup>();
                GameObject* field = GameObject::CreateUI("InputField", go->transform());
                console->inputField = field->AddComponent<InputField>();
                console->inputField->set_textComponent(field->AddComponent<Text>());
            } else {
                go->AddComponent<PopupObjectParent>();
            }
            go->SetActive(false);
            slots.emplace_back(go);
        }
        if (consoleFirst) managerObject = GameObject::CreateUI("Manager", root->transform());
        manager = managerObject->AddComponent<PopupManager>();
        // Kept inactive so the manager cannot wake before SetUp has woken the console.
        if (consoleFirst) managerObject->SetActive(false);
        manager->backPanel = shade;
        manager->popupObjects.assign(slots.begin(), slots.end());
        // Names the popup that the second Escape is expected to open.
        manager->exitQuestionSlot = PopupManager::SlotValue(GameScenePopupIndex::TwoWay_Popup);
    }
    void TearDown() override {
        // Input state is static and outlives the fixture, so text input left on here would reach
        // the next test.
        Input::StopTextInput();
        Input::BeginFrame();
    }
    void Escape() {
        Input::BeginFrame();
        Input::PressKey(KeyCode::Escape);
        host.Step(1);
        Input::ReleaseKey(KeyCode::Escape);
        Input::BeginFrame();
        // Half a second passes before the caller checks what is open or presses again.
        host.StepSeconds(0.5);
    }
};

TEST_P(ConsoleEscapeOrderTest, OneEscapeClosesTheConsoleAndTheNextAsksTheExitQuestion) {
    manager->Popup(GameScenePopupIndex::Console_Popup);
    host.Step(1);
    ASSERT_TRUE(manager->IsOpen(GameScenePopupIndex::Console_Popup));
    Escape();
    EXPECT_FALSE(manager->IsOpen(GameScenePopupIndex::Console_Popup));
    EXPECT_FALSE(manager->IsOpen(GameScenePopupIndex::TwoWay_Popup));
    Escape();
    EXPECT_TRUE(manager->IsOpen(GameScenePopupIndex::TwoWay_Popup));
}

// The generator names the runs, giving for false the ending /ManagerFirst and for true
// /ConsoleFirst.
INSTANTIATE_TEST_SUITE_P(BothOrders, ConsoleEscapeOrderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("ConsoleFirst") : std::string("ManagerFirst");
                         });

}  // namespace
