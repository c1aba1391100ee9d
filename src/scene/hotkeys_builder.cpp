/*
 * Creates the Hotkeys component and hands it the buttons it may press, the notice for screenshots
 * and, as a separate job, two coloured signs beside the chance texts. The buttons and texts are
 * looked up by path under the canvas, so BuildHotkeys has to run after the forge screen and the
 * tab bar have been placed. A button path that leads nowhere leaves a null pointer in its field
 * and logs nothing here, so renaming an object elsewhere quietly disconnects it.
 */
#include <array>

#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "services/hotkeys/hotkeys.h"
#include "ui/toast_notice.h"

using namespace Engine;
using Brannoc::Reflection::UI::ToastNotice;

namespace {

Button* FindButton(Transform* root, std::string_view path) {
    Transform* found = root != nullptr ? root->Find(path) : nullptr;
    return found != nullptr ? found->gameObject()->GetComponent<Button>() : nullptr;
}

// The screenshot's notice: a short message near the top, over the game, passing touches.
ToastNotice* BuildScreenshotNotice() {
    // Has the same sorting order as the save notice's canvas, so position keeps the two apart:
    // this panel hangs from 360 to 530 units below the top edge, the save notice from 620 to 850.
    GameObject* layer = GameObject::CreateUI("HotkeyNoticeCanvas");
    layer->AddComponent<Canvas>()->sortingOrder = UiStyle::kNoticeCanvasOrder;
    layer->rectTransform()->Stretch();
    GameObject* root = GameObject::CreateUI("ScreenshotNotice", layer->transform());
    root->rectTransform()->Stretch();
    auto* toast = root->AddComponent<ToastNotice>();
    toast->holdSeconds = 3.0f;

    GameObject* panel = GameObject::CreateUI("Panel", root->transform());
    panel->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -360.0f}, {980.0f, 170.0f});
    auto* background = panel->AddComponent<Image>();
    background->set_sprite(Resources::Load<Sprite>("Sprites/UI/Panel"));
    background->type = Image::Type::Sliced;
    background->set_color(Color{0.08f, 0.12f, 0.2f, 0.94f});
    background->set_raycastTarget(false);

    GameObject* message = GameObject::CreateUI("Message", panel->transform());
    // The insets leave 900 by 130 of the 980 by 170 panel for the wrapped message.
    message->rectTransform()->Stretch(40.0f, 20.0f, 40.0f, 20.0f);
    Text* label = UiStyle::AddLabel(message, nullptr, 34);
    label->set_wrap(true);

    toast->panel = panel;
    toast->background = background;
    toast->label = label;
    return toast;
}

// A shape in the chance's colour at x of the chances' row (the tab fills in text and colour).
Text* AddChanceSign(Transform* row, const char* name, float x) {
    GameObject* go = GameObject::CreateUI(name, row);
    // The pivot is the centre, so x is the middle of the sign: 364 covers 344 to 384 from the
    // row's left edge.
    go->rectTransform()->Place({0.0f, 1.0f}, {0.5f, 0.5f}, {x, -32.0f}, {40.0f, 54.0f});
    auto* text = go->AddComponent<Text>();
    text->set_fontSize(30);
    text->set_alignment(TextAnchor::MiddleCenter);
    text->set_wrap(false);
    text->SetOutline(Color{0.0f, 0.0f, 0.0f, 0.85f}, 2.0f);
    text->set_raycastTarget(false);
    return text;
}

}  // namespace

void BuildHotkeys(GameSceneContext& ctx) {
    Transform* canvas = ctx.canvas;
    GameObject* go = GameObject::Create("Hotkeys");
    auto* keys = go->AddComponent<Hotkeys>();
    keys->sellButton = FindButton(canvas, "ForgeScreen/SellButton");
    keys->gemButton = FindButton(canvas, "ForgeScreen/DailyGemButton");
    keys->autoButton = FindButton(canvas, "ForgeScreen/AutoUpgradeButton");
    // The position in this list is the index in tabButtons, so reordering the paths changes which
    // tab each index opens. A path not found leaves null at its own index and does not shift the
    // others.
    constexpr std::array<std::string_view, 5> kTabs = {"TabBar/HammerTabButton", "TabBar/AscensionTabButton",
                                                       "TabBar/CollectionButton", "TabBar/ShopTabButton",
                                                       "TabBar/EventShopTabButton"};
    for (std::size_t i = 0; i < kTabs.size(); ++i) keys->tabButtons[i] = FindButton(canvas, kTabs[i]);
    keys->notice = BuildScreenshotNotice();

    // The chances' shapes, beside the two chance texts, so their colour is not the only cue.
    Transform* screen = canvas->Find("ForgeScreen");
    auto* tab = screen != nullptr ? screen->gameObject()->GetComponent<UpgradeTabManager>() : nullptr;
    Text* low = tab != nullptr ? tab->minPercentText.get() : nullptr;
    // Both texts must exist before either sign is made. The row is taken from the minimum's text
    // alone, so the maximum's sign is placed correctly only while both texts share that parent.
    if (low != nullptr && tab->maxPercentText.get() != nullptr) {
        Transform* row = low->transform()->parent();
        tab->minSignText = AddChanceSign(row, "MinPercentSign", 364.0f);
        tab->maxSignText = AddChanceSign(row, "MaxPercentSign", 764.0f);
    }
}
