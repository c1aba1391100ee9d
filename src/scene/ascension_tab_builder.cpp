#include <memory>
#include <string>
#include <vector>

#include "base/math.h"
#include "base/object.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/motion/animation_clip.h"
#include "engine/motion/animator.h"
#include "engine/motion/rigidbody2d.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "forging/attempt/character_manager.h"
#include "progression/abilities/ability_tab_button.h"
#include "progression/ascension/ascension_direction_panel.h"
#include "progression/ascension/ascension_tab.h"
#include "progression/ascension/ascension_tab_view.h"
#include "progression/hammer/hammer_trans_tab_button.h"
#include "progression/items/ascension_item_detail_popup.h"
#include "scene/late_tutorial_targets.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "scene/under_tab_layout.h"
#include "ui/tabs/tab_group.h"
#include "ui/tabs/tab_view_item.h"
#include "ui/tabs/under_tab.h"
#include "ui/tabs/under_tab_category_button.h"
#include "ui/tutorial/cursor_endpoint.h"
#include "ui/tutorial/tutorial_templates.h"

using namespace Engine;
using Brannoc::Reflection::UI::TabGroup;
using Brannoc::Reflection::UI::TabSelectButton;
using Brannoc::Reflection::UI::TabViewItem;
using Brannoc::Reflection::UI::UnderTab;
using Brannoc::Reflection::UI::UnderTabCategoryButton;
using Brannoc::Reflection::UI::Tutorial::CursorEndpoint;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kGold{1.0f, 0.86f, 0.45f, 1.0f};

// The category row hangs under the title ribbon; the views fill the panel below it.
constexpr float kViewsTop = 280.0f;
constexpr float kViewsInset = 40.0f;

// The group the tab bar's ascension target plays on a press: the view's ascension button.
constexpr const char* kInTabTutorialGroup = "AscensionTabAscend";
// The first item's way, one group a step: the items category, the "IronOre" node, the buy
// button of its dialog.
constexpr const char* kItemsCategoryGroup = "AltagraShopItemsCategory";
constexpr const char* kFirstItemGroup = "AltagraShopFirstItem";
constexpr const char* kBuyGroup = "AltagraShopBuy";
constexpr const char* kFirstItem = "IronOre";

Image* AddImage(GameObject* go, const char* sprite, Image::Type type = Image::Type::Simple) {
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    image->type = type;
    return image;
}

Text* AddLabelAt(Transform* parent, const char* name, const char* term, Vector2 position, Vector2 size, int fontSize) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(kCentre, kCentre, position, size);
    return UiStyle::AddLabel(go, term, fontSize);
}

// A view of the group, filling the space under the category row.
TabViewItem* MakeView(Transform* group, const char* name) {
    GameObject* go = GameObject::CreateUI(name, group);
    go->rectTransform()->Stretch(kViewsInset, kViewsInset, kViewsInset, kViewsTop);
    return go->AddComponent<TabViewItem>();
}

// A tutorial pointer on control, in the tab bar's look.
CursorEndpoint* Point(Transform* control, std::vector<std::string> groups, int order) {
    Brannoc::Reflection::UI::Tutorial::TutorialCursorLook look;
    look.cursorSprite = "Sprites/UI/TutorialCursor";
    look.waveSprite = "Sprites/UI/TutorialWave";
    CursorEndpoint* target = Brannoc::Reflection::UI::Tutorial::AddTutorialCursor(control, look);
    target->groupIds = std::move(groups);
    target->order = order;
    return target;
}

struct AscensionViewParts {
    AscensionTabView* view;
    Button* ascensionButton;
};

// The ascension's own view: the hammer of this run, the altagra it would pay, the count,
// the requirement and the button.
AscensionViewParts BuildAscensionView(TabViewItem& tabView) {
    Transform* view = tabView.transform();
    auto* ascension = view->gameObject()->AddComponent<AscensionTabView>();

    GameObject* hammer = GameObject::CreateUI("HammerImage", view);
    hammer->rectTransform()->Place(kCentre, kCentre, {0.0f, 315.0f}, {380.0f, 380.0f});
    Image* hammerImage = AddImage(hammer, "Sprites/Hammer/0");
    hammerImage->preserveAspect = true;
    hammerImage->set_raycastTarget(false);
    ascension->hammerImage = hammerImage;

    GameObject* payout = GameObject::CreateUI("AltagraPayout", view);
    payout->rectTransform()->Place(kCentre, kCentre, {0.0f, 20.0f}, {760.0f, 190.0f});
    AddImage(payout, "Sprites/UI/PanelInner", Image::Type::Sliced)->set_raycastTarget(false);
    AddLabelAt(payout->transform(), "Label", "AscensionAltagraLabel", {0.0f, 45.0f}, {700.0f, 60.0f}, 40);
    GameObject* icon = GameObject::CreateUI("Icon", payout->transform());
    icon->rectTransform()->Place(kCentre, kCentre, {-150.0f, -35.0f}, {84.0f, 84.0f});
    AddImage(icon, "Sprites/UI/IconAltagra")->set_raycastTarget(false);
    Text* count = AddLabelAt(payout->transform(), "GetAltagraCountText", nullptr, {60.0f, -35.0f}, {320.0f, 84.0f}, 64);
    count->set_color(kGold);
    ascension->getAltagraCountText = count;

    Text* done = AddLabelAt(view, "AscensionCountText", nullptr, {0.0f, -170.0f}, {860.0f, 70.0f}, 42);
    ascension->ascensionCount = done->gameObject()->AddComponent<LocalizedText>();
    ascension->ascensionCount->SetTerm("AscensionCountText", {{"value", "0"}});
    Text* needed = AddLabelAt(view, "RequiredFragmentCountText", nullptr, {0.0f, -250.0f}, {860.0f, 70.0f}, 42);
    ascension->requiredFragmentCount = needed->gameObject()->AddComponent<LocalizedText>();
    ascension->requiredFragmentCount->SetTerm("AscensionRequiredFragmentText", {{"value", "0"}});

    GameObject* button = GameObject::CreateUI("AscensionButton", view);
    button->rectTransform()->Place(kCentre, kCentre, {0.0f, -430.0f}, {460.0f, 160.0f});
    AddImage(button, "Sprites/UI/ButtonGreen", Image::Type::Sliced);
    auto* press = button->AddComponent<Button>();
    AddLabelAt(button->transform(), "Label", "AscensionButton", {0.0f, 4.0f}, {420.0f, 110.0f}, 60);
    press->onClick.AddListener(ascension, &AscensionTabView::OnAscensionButtonPressed);
    UiStyle::AddClickSound(button);
    ascension->ascensionButton = press;
    return {ascension, press};
}

// The copy of the hammer that flies away: a body that only spins (no gravity), with the
// hammer's picture at the size it has in the blacksmith's hand. The copy itself is made at
// scale 1 and shrinks from there.
void RegisterHammerCopyTemplate(float inHandScale) {
    Resources::RegisterTemplate(AscensionDirection_Panel::kHammerTemplate, [inHandScale](Transform* parent) {
        GameObject* go = GameObject::Create(AscensionDirection_Panel::kHammerTemplate, parent);
        go->AddComponent<Rigidbody2D>()->gravityScale = 0.0f;
        GameObject* picture = GameObject::Create("Picture", go->transform());
        picture->transform()->set_localScale({inHandScale, inHandScale, 1.0f});
        auto* renderer = picture->AddComponent<SpriteRenderer>();
        renderer->set_sprite(Resources::Load<Sprite>("Sprites/Hammer/0"));
        renderer->set_sortingOrder(25);  // over the weapon and the hearts it passes
        return go;
    });
}

// The ascension sequence's panel over the main canvas, just above the new-record panel.
AscensionDirection_Panel* BuildDirectionPanel(GameSceneContext& ctx) {
    GameObject* holder = GameObject::CreateUI("AscensionDirection_Panel", ctx.canvas);
    holder->rectTransform()->Stretch();
    if (Transform* record = ctx.canvas->Find("UpgradeSuccessTouchPanel")) {
        holder->transform()->SetSiblingIndex(record->GetSiblingIndex() + 1);
    }
    GameObject* cover = GameObject::CreateUI("Cover", holder->transform());
    cover->rectTransform()->Stretch();
    Image* coverImage = AddImage(cover, "Sprites/UI/White");
    coverImage->set_color({1.0f, 1.0f, 1.0f, 0.0f});
    cover->SetActive(false);

    auto* panel = holder->AddComponent<AscensionDirection_Panel>();
    panel->panelImage = coverImage;
    panel->altagraIconSprite = Resources::Load<Sprite>("Sprites/UI/IconAltagra");
    if (ctx.world != nullptr) panel->weaponUIPosition = ctx.world->Find("Weapon");

    float inHandScale = 1.0f;
    if (Transform* character = ctx.world != nullptr ? ctx.world->Find("Character") : nullptr) {
        if (auto* blacksmith = character->gameObject()->GetComponent<CharacterManager>()) {
            if (SpriteRenderer* hammer = blacksmith->hammerSprite.get()) {
                panel->hammerObject = hammer->gameObject();
                inHandScale = hammer->transform()->lossyScale().x;
            }
        }
    }
    RegisterHammerCopyTemplate(inHandScale);

    if (Transform* tabButton = ctx.canvas->Find("TabBar/AscensionTabButton")) {
        panel->ascensionTabButton = tabButton;
        // The altagra's landing: the icon swells and settles. Resting at the end, so that
        // the first icon restarts it.
        auto* states = tabButton->gameObject()->AddComponent<Animator>();
        auto clip = std::make_shared<AnimationClip>(AscensionDirection_Panel::kIconArrivalState, 0.4f);
        clip->AnimateScale("Icon",
                           {{0.0f, {1.0f, 1.0f, 1.0f}}, {0.15f, {1.35f, 1.35f, 1.0f}}, {0.4f, {1.0f, 1.0f, 1.0f}}});
        states->AddState(AscensionDirection_Panel::kIconArrivalState, clip);
        states->Play(AscensionDirection_Panel::kIconArrivalState, 1.0f);
    }
    return panel;
}

}  // namespace

UnderTab* BuildAscensionTab(GameSceneContext& ctx, Transform* tabs) {
    auto* tab = UnderTabLayout::MakeUnderTab<AscensionTab>(tabs, "AscensionTab", "TabAscension");
    Transform* panel = tab->transform();
    if (Transform* placeholder = panel->Find("Body")) DestroyImmediate(placeholder->gameObject());

    // The four screens of ascension in a tab group: ascension itself (the default, never
    // locked), the item shop, the abilities and the hammer's transcendence.
    GameObject* groupObject = GameObject::CreateUI("AscensionTabGroup", panel);
    groupObject->rectTransform()->Stretch();
    GameObject* frame = GameObject::CreateUI("ViewsFrame", groupObject->transform());
    frame->rectTransform()->Stretch(kViewsInset - 10.0f, kViewsInset - 10.0f, kViewsInset - 10.0f, kViewsTop - 10.0f);
    AddImage(frame, "Sprites/UI/PanelInner", Image::Type::Sliced)->set_raycastTarget(false);

    TabViewItem* ascensionView = MakeView(groupObject->transform(), "AscensionView");
    const AscensionViewParts ascension = BuildAscensionView(*ascensionView);
    TabViewItem* itemsView = MakeView(groupObject->transform(), "ItemsView");
    AscensionItemDetail_Popup* itemDetail = BuildAscensionItemsView(ctx, itemsView->transform());
    TabViewItem* abilitiesView = MakeView(groupObject->transform(), "AbilitiesView");
    BuildAbilitiesView(ctx, abilitiesView->transform());
    TabViewItem* transView = MakeView(groupObject->transform(), "HammerTransView");
    BuildHammerTransView(ctx, transView->transform());

    GameObject* row = GameObject::CreateUI("Categories", groupObject->transform());
    row->rectTransform()->Stretch();
    Transform* rowTransform = row->transform();
    TabSelectButton* ascensionButton = UnderTabLayout::MakeCategoryButton<UnderTabCategoryButton>(
        rowTransform, "AscensionCategoryButton", "Sprites/UI/IconAscension", 0, 4, false);
    TabSelectButton* itemsButton = UnderTabLayout::MakeCategoryButton<UnderTabCategoryButton>(
        rowTransform, "ItemsCategoryButton", "Sprites/UI/IconItems", 1, 4, false);
    TabSelectButton* abilitiesButton = UnderTabLayout::MakeCategoryButton<AbilityTabButton>(
        rowTransform, "AbilitiesCategoryButton", "Sprites/UI/IconAbilities", 2, 4, true);
    // Locked until the item "HammerTransRuby" is owned.
    TabSelectButton* transButton = UnderTabLayout::MakeCategoryButton<HammerTransTab_Button>(
        rowTransform, "HammerTransCategoryButton", "Sprites/UI/IconHammer", 3, 4, true);

    auto* group = groupObject->AddComponent<TabGroup>();
    group->defaultTabIndex = 0;
    group->tabButtonViewList = {
        {{ascensionButton}, ascensionView},
        {{itemsButton}, itemsView},
        {{abilitiesButton}, abilitiesView},
        {{transButton}, transView},
    };
    if (itemDetail != nullptr) itemDetail->ascensionTabGroup = group;

    AscensionDirection_Panel* direction = BuildDirectionPanel(ctx);
    ascension.view->ascensionTab = tab;
    ascension.view->directionPanel = direction;

    // The way to a first ascension: the tab bar's button, then the view's. The bar's own
    // pointer (built with the bar) ends the tutorial on a press; this one, ranked above it,
    // plays the in-tab group instead, which shows nothing if the tab refuses to open.
    std::vector<Ref<CursorEndpoint>> targets;
    if (Transform* tabButton = ctx.canvas->Find("TabBar/AscensionTabButton")) {
        CursorEndpoint* toTab = Point(tabButton, {"ascensionTutorial", "Ascension"}, 1);
        toTab->nextTutorialId = kInTabTutorialGroup;
        targets.emplace_back(toTab);
    }
    CursorEndpoint* toAscend =
        Point(ascension.ascensionButton->transform(), {kInTabTutorialGroup, "ascensionTutorial", "Ascension"}, 2);
    toAscend->isEndClickPoint = true;
    targets.emplace_back(toAscend);

    // The way to the first item: the tab, the items category, the node, its buy button. Each
    // step plays the next one's group; a step whose control is hidden (a refused tab, a
    // closed dialog) shows nothing.
    const std::vector<std::string> shopGroups = {"altagraShopTutorial", "AscensionItem"};
    auto shopStep = [&targets, &shopGroups](Transform* control, const char* group, int order, const char* next) {
        std::vector<std::string> groups = shopGroups;
        if (group != nullptr) groups.insert(groups.begin(), group);
        CursorEndpoint* step = Point(control, std::move(groups), order);
        if (next != nullptr) {
            step->nextTutorialId = next;
        } else {
            step->isEndClickPoint = true;
        }
        targets.emplace_back(step);
    };
    if (Transform* tabButton = ctx.canvas->Find("TabBar/AscensionTabButton")) {
        shopStep(tabButton, nullptr, 1, kItemsCategoryGroup);
    }
    shopStep(itemsButton->transform(), kItemsCategoryGroup, 2, kFirstItemGroup);
    if (Transform* node = itemsView->transform()->Find(std::string("Scroll/Viewport/Content/Items/") + kFirstItem)) {
        shopStep(node, kFirstItemGroup, 3, itemDetail != nullptr ? kBuyGroup : nullptr);
    }
    if (itemDetail != nullptr && itemDetail->buyButton) {
        shopStep(itemDetail->buyButton->transform(), kBuyGroup, 4, nullptr);
    }
    panel->parent()->gameObject()->AddComponent<LateTutorialTargets>()->targets = std::move(targets);
    return tab;
}
