#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/game_scene_popup_index.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "forging/attempt/character_manager.h"
#include "progression/tabs/event_shop_tab.h"
#include "progression/tabs/event_shop_tab_open_button.h"
#include "progression/tutorial_starter.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "scene/under_tab_layout.h"
#include "ui/tabs/under_tab.h"
#include "ui/tutorial/cursor_endpoint.h"
#include "ui/tutorial/tutorial_manager.h"
#include "ui/tutorial/tutorial_templates.h"

using namespace Engine;
using Brannoc::Reflection::UI::UnderTab;
using Brannoc::Reflection::UI::Tutorial::CursorEndpoint;
using Brannoc::Reflection::UI::Tutorial::TutorialManager;

namespace {

constexpr float kBarHeight = 210.0f;
constexpr float kTabButtonHeight = 170.0f;
constexpr int kTabSlots = 5;
// The gap between two buttons of the bar.
constexpr float kTabGap = 16.0f;

// A bar button fills its fifth of the bar's width, so the row fits however wide the
// canvas is (narrower at larger UI scales).
void PlaceInSlot(RectTransform* rect, int slot) {
    const float left = static_cast<float>(slot) / kTabSlots;
    const float right = static_cast<float>(slot + 1) / kTabSlots;
    rect->set_anchorMin({left, 0.5f});
    rect->set_anchorMax({right, 0.5f});
    rect->set_pivot({0.5f, 0.5f});
    rect->set_anchoredPosition({0.0f, 0.0f});
    rect->set_sizeDelta({-kTabGap, kTabButtonHeight});
}

// The button's name along its bottom, as wide as the button.
void PlaceLabel(RectTransform* rect) {
    rect->set_anchorMin({0.0f, 0.0f});
    rect->set_anchorMax({1.0f, 0.0f});
    rect->set_pivot({0.5f, 0.5f});
    rect->set_anchoredPosition({0.0f, 30.0f});
    rect->set_sizeDelta({-8.0f, 44.0f});
}

Image* AddImage(GameObject* go, const char* sprite, Image::Type type = Image::Type::Simple) {
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    image->type = type;
    return image;
}

struct TabButton {
    GameObject* object;
    Image* icon;
};

// One button of the bar: the tab picture, its icon and its name under it.
TabButton MakeTabButton(Transform* bar, const char* name, const char* icon, const char* term, int slot) {
    GameObject* go = GameObject::CreateUI(name, bar);
    PlaceInSlot(go->rectTransform(), slot);
    AddImage(go, "Sprites/UI/TabButton", Image::Type::Sliced);
    go->AddComponent<Button>();
    GameObject* iconObject = GameObject::CreateUI("Icon", go->transform());
    iconObject->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 16.0f}, {104.0f, 104.0f});
    Image* iconImage = AddImage(iconObject, icon);
    iconImage->set_raycastTarget(false);
    GameObject* label = GameObject::CreateUI("Label", go->transform());
    PlaceLabel(label->rectTransform());
    UiStyle::AddLabel(label, term, 30);
    return {go, iconImage};
}

void ShowOnClick(GameObject* button, UnderTab* tab) {
    Ref<UnderTab> target = tab;
    button->GetComponent<Button>()->onClick.AddListener([target] {
        if (target) target->ShowTab();
    });
}

// A pointing cursor in control for the tutorial groups.
CursorEndpoint* Point(Transform* control, std::vector<std::string> groups, bool endsTutorial = true,
                      Vector2 offset = {70.0f, -70.0f}) {
    Brannoc::Reflection::UI::Tutorial::TutorialCursorLook look;
    look.cursorSprite = "Sprites/UI/TutorialCursor";
    look.waveSprite = "Sprites/UI/TutorialWave";
    look.cursorOffset = offset;
    CursorEndpoint* target = Brannoc::Reflection::UI::Tutorial::AddTutorialCursor(control, look);
    target->groupIds = std::move(groups);
    target->isEndClickPoint = endsTutorial;
    return target;
}

}  // namespace

void BuildTabBar(GameSceneContext& ctx) {
    Transform* canvas = ctx.canvas;
    Transform* screen = canvas->Find("ForgeScreen");

    // The bar along the bottom, over the forging screen.
    GameObject* bar = GameObject::CreateUI("TabBar", canvas);
    bar->rectTransform()->set_anchorMin({0.0f, 0.0f});
    bar->rectTransform()->set_anchorMax({1.0f, 0.0f});
    bar->rectTransform()->set_pivot({0.5f, 0.0f});
    bar->rectTransform()->set_anchoredPosition({0.0f, 0.0f});
    bar->rectTransform()->set_sizeDelta({0.0f, kBarHeight});
    AddImage(bar, "Sprites/UI/TabBar", Image::Type::Sliced);

    const TabButton hammer =
        MakeTabButton(bar->transform(), "HammerTabButton", "Sprites/UI/IconHammer", "TabHammer", 0);
    const TabButton ascension =
        MakeTabButton(bar->transform(), "AscensionTabButton", "Sprites/UI/IconAscension", "TabAscension", 1);
    const TabButton shop = MakeTabButton(bar->transform(), "ShopTabButton", "Sprites/UI/IconShop", "TabShop", 3);
    const TabButton eventShop =
        MakeTabButton(bar->transform(), "EventShopTabButton", "Sprites/UI/IconEventShop", "TabEventShop", 4);
    // The collection button the record's picture flies into is the bar's middle button.
    GameObject* collection = screen != nullptr ? screen->Find("CollectionButton")->gameObject() : nullptr;
    if (collection != nullptr) {
        collection->transform()->SetParent(bar->transform(), false);
        PlaceInSlot(collection->rectTransform(), 2);
        collection->GetComponent<Image>()->set_raycastTarget(true);
        collection->AddComponent<Button>();
        GameObject* label = GameObject::CreateUI("Label", collection->transform());
        PlaceLabel(label->rectTransform());
        UiStyle::AddLabel(label, "TabCollection", 30);
    }

    // The sliding tabs over everything but the counters, one shown at a time.
    GameObject* tabs = GameObject::CreateUI("UnderTabs", canvas);
    tabs->rectTransform()->Stretch();
    UnderTab* hammerTab = BuildHammerTab(ctx, tabs->transform());
    UnderTab* ascensionTab = BuildAscensionTab(ctx, tabs->transform());
    UnderTab* collectionTab = BuildCollectionTab(ctx, tabs->transform());
    UnderTab* shopTab = BuildShopTab(ctx, tabs->transform());
    auto* eventShopTab = UnderTabLayout::MakeUnderTab<EventShopTab>(tabs->transform(), "EventShopTab", "TabEventShop");
    ShowOnClick(hammer.object, hammerTab);
    ShowOnClick(ascension.object, ascensionTab);
    if (collection != nullptr) ShowOnClick(collection, collectionTab);
    ShowOnClick(shop.object, shopTab);

    // The event shop opens from a record of 15; before that its button is grey and locked.
    GameObject* lock = GameObject::CreateUI("Lock", eventShop.object->transform());
    lock->rectTransform()->Place({1.0f, 1.0f}, {0.5f, 0.5f}, {-34.0f, -34.0f}, {64.0f, 64.0f});
    AddImage(lock, "Sprites/UI/IconLock")->set_raycastTarget(false);
    auto* opener = eventShop.object->AddComponent<EventShopTabOpenButton>();
    opener->eventShopTab = eventShopTab;
    opener->lockedImage = lock;
    opener->iconImage = eventShop.icon;
    eventShop.object->GetComponent<Button>()->onClick.AddListener(opener, &EventShopTabOpenButton::OpenTab);
    if (ctx.world != nullptr) {
        if (Transform* character = ctx.world->Find("Character")) {
            if (auto* blacksmith = character->gameObject()->GetComponent<CharacterManager>()) {
                blacksmith->refreshEventShopOpener = [] {
                    if (EventShopTabOpenButton::instance) EventShopTabOpenButton::instance->UpdateUI();
                };
            }
        }
    }

    // Draw order: the screen, the bar, the sliding tabs and their shades, then the counters
    // (coins fly to them while a tab is open) and what comes after.
    bar->transform()->SetSiblingIndex(1);
    tabs->transform()->SetSiblingIndex(2);
    if (Transform* counters = canvas->Find("TopBar")) counters->SetSiblingIndex(3);

    // The tutorial: each group's targets on the real controls they point at.
    Brannoc::Reflection::UI::Tutorial::RegisterTutorialFadeTemplate();
    GameObject* guide = GameObject::Create("Tutorial");
    auto* manager = guide->AddComponent<TutorialManager>();
    std::vector<CursorEndpoint*> targets;
    if (Transform* hammerButton = screen != nullptr ? screen->Find("UpgradeButton") : nullptr) {
        CursorEndpoint* hold =
            Point(hammerButton, {"GuideQuest", "UpgradeWeapon", "EarnFragment"}, true, {90.0f, 40.0f});
        // What the cursor means: hold, and let go at the top.
        GameObject* hint = GameObject::CreateUI("Hint", hold->transform());
        hint->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {-90.0f, 250.0f}, {900.0f, 90.0f});
        UiStyle::AddLabel(hint, "TutorialHoldHammer", 48);
        hint->SetActive(false);
        hold->shownWithCursor.emplace_back(hint);
        targets.push_back(hold);
    }
    if (Transform* sell = screen != nullptr ? screen->Find("SellButton") : nullptr) {
        CursorEndpoint* sale = Point(sell, {"sellWeaponTutorial", "SellWeapon"}, true, {-90.0f, -60.0f});
        targets.push_back(sale);
    }
    // The ascension tab's own builder points at its button for the ascension and the item
    // shop, carrying those tutorials on into the tab.
    // Pressing the tab's button re-evaluates the group, so that the upgrade button inside the
    // opened tab takes the cursor over.
    targets.push_back(Point(hammer.object->transform(), {"UpgradeHammer"}, false));
    for (CursorEndpoint* target : targets) {
        for (const std::string& group : target->groupIds) manager->cursorGroups[group].emplace_back(target);
    }
    guide->AddComponent<TutorialStarter>();
}
