#pragma once

#include <any>
#include <array>
#include <string>
#include <vector>

#include "core/game_scene_popup_index.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/widgets/input.h"
#include "support/game_host.h"
#include "ui/popup_manager.h"
#include "ui/popup_object_parent.h"

// A dialog that writes down what the manager tells it.
class RecordingDialog : public PopupObjectParent {
public:
    std::vector<std::string> calls;
    int starts = 0;
    int clears = 0;
    // What it held right after each start.
    std::any argsAtStart;
    bool confirmAtStart = false;
    bool declineAtStart = false;

    void PopupStart() override {
        PopupObjectParent::PopupStart();
        ++starts;
        calls.emplace_back("start");
        argsAtStart = myArgs;
        confirmAtStart = static_cast<bool>(confirmEvent);
        declineAtStart = static_cast<bool>(declineEvent);
    }
    void PopupDestoryed() override {
        PopupObjectParent::PopupDestoryed();
        ++clears;
        calls.emplace_back("clear");
    }
};

// A small dialog scene: a canvas, the dialogs' root with a shade and one hidden object per
// slot (a RecordingDialog on each, except on the slots left plain), and the manager.
struct PopupRig {
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* root = nullptr;
    Engine::GameObject* shade = nullptr;
    std::array<Engine::GameObject*, kGameScenePopupCount> slots{};
    std::array<RecordingDialog*, kGameScenePopupCount> dialogs{};
    PopupManager* manager = nullptr;

    // plainSlot: a slot whose object carries no dialog component (-1: none).
    void Build(int plainSlot = -1) {
        using namespace Engine;
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->rectTransform()->Stretch();
        root = GameObject::CreateUI("Popups", canvas->transform());
        root->rectTransform()->Stretch();
        shade = GameObject::CreateUI("Shade", root->transform());
        shade->rectTransform()->Stretch();
        shade->AddComponent<Image>();
        shade->SetActive(false);
        for (int i = 0; i < kGameScenePopupCount; ++i) {
            GameObject* go = GameObject::CreateUI("Slot" + std::to_string(i), root->transform());
            go->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
            go->transform()->set_localScale(Vector3::Zero());
            go->SetActive(false);
            slots[i] = go;
            if (i != plainSlot) dialogs[i] = go->AddComponent<RecordingDialog>();
        }
        manager = root->AddComponent<PopupManager>();
        manager->backPanel = shade;
        manager->popupObjects.assign(slots.begin(), slots.end());
        manager->exitQuestionSlot = PopupManager::SlotValue(GameScenePopupIndex::TwoWay_Popup);
    }
};

// One press of the back key, seen by the next frame.
inline void PressBackKey(GameHost& host) {
    Engine::Input::PressKey(Engine::KeyCode::Escape);
    host.Step(1);
    Engine::Input::ReleaseKey(Engine::KeyCode::Escape);
    Engine::Input::BeginFrame();
}

inline float ScaleX(const Engine::GameObject* go) { return go->transform()->localScale().x; }
