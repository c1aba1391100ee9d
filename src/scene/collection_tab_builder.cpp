#include <memory>
#include <string>

#include "base/math.h"
#include "base/object.h"
#include "core/game_scene_popup_index.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_trigger.h"
#include "engine/widgets/scroll_rect.h"
#include "progression/collection/collection_detail_popup.h"
#include "progression/collection/collection_hammer_item.h"
#include "progression/collection/collection_sword_item.h"
#include "progression/collection/collection_tab.h"
#include "progression/collection/hammer_tab_view.h"
#include "progression/collection/sword_tab_view.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "scene/under_tab_layout.h"
#include "ui/list/list_item_manager_script.h"
#include "ui/popup_manager.h"
#include "ui/tabs/tab_group.h"
#include "ui/tabs/tab_select_button.h"
#include "ui/tabs/tab_view_item.h"
#include "ui/tabs/under_tab.h"
#include "ui/tabs/under_tab_category_button.h"

using namespace Engine;
using Brannoc::Reflection::UI::TabGroup;
using Brannoc::Reflection::UI::TabSelectButton;
using Brannoc::Reflection::UI::TabViewItem;
using Brannoc::Reflection::UI::UnderTab;
using Brannoc::Reflection::UI::UnderTabCategoryButton;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Color kGold{1.0f, 0.86f, 0.45f, 1.0f};

constexpr const char* kSwordEntryTemplate = "Prefabs/CollectionSwordItem";
constexpr const char* kHammerEntryTemplate = "Prefabs/CollectionHammerItem";

// The category row hangs under the title ribbon, as in the ascension tab; the lists fill
// the panel below it.
constexpr float kViewsTop = 290.0f;
constexpr float kViewsSide = 50.0f;
constexpr float kViewsBottom = 60.0f;

// The detail dialog. The picture and the effect text are placed from the dialog's top
// centre (CollectionDetail_Popup's positions); the name sits in the title band above them
// and the costume button under them.
constexpr Vector2 kDialogSize{900.0f, 600.0f};
constexpr float kDialogButtonBottom = 85.0f;  // the costume button's centre above the lower edge
constexpr Vector2 kEffectSize{440.0f, 240.0f};

Image* AddImage(GameObject* go, const char* sprite, Image::Type type = Image::Type::Simple) {
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    image->type = type;
    return image;
}

// The parts every entry has: the recessed field (the entry's background, which is its
// button), its picture and its name under it. Mark adds the costume mark behind the picture.
template <class Entry>
Entry* BuildEntry(Transform* parent, const char* name, const char* picture, bool mark) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(kTop, kCentre, {0.0f, 0.0f}, {280.0f, 300.0f});
    AddImage(go, "Sprites/UI/PanelInner", Image::Type::Sliced);
    auto* button = go->AddComponent<Button>();
    auto* entry = go->AddComponent<Entry>();
    if (mark) {
        // The chosen hammer costume: a warm glow behind the hammer and a badge in the corner.
        GameObject* shadow = GameObject::CreateUI("EquippedShadow", go->transform());
        shadow->rectTransform()->Stretch();
        GameObject* glow = GameObject::CreateUI("Glow", shadow->transform());
        glow->rectTransform()->Place(kTop, kCentre, {0.0f, -115.0f}, {260.0f, 260.0f});
        Image* glowImage = AddImage(glow, "Sprites/Effects/Glow");
        glowImage->set_color(kGold);
        glowImage->set_raycastTarget(false);
        GameObject* badge = GameObject::CreateUI("Badge", shadow->transform());
        badge->rectTransform()->Place({1.0f, 1.0f}, kCentre, {-38.0f, -38.0f}, {60.0f, 60.0f});
        AddImage(badge, "Sprites/UI/CostumeMark")->set_raycastTarget(false);
        shadow->SetActive(false);
        entry->equippedShadow = shadow;
    }
    GameObject* icon = GameObject::CreateUI("Icon", go->transform());
    icon->rectTransform()->Place(kTop, kCentre, {0.0f, -115.0f}, {200.0f, 200.0f});
    Image* iconImage = AddImage(icon, picture);
    iconImage->preserveAspect = true;
    iconImage->set_raycastTarget(false);
    GameObject* label = GameObject::CreateUI("Name", go->transform());
    label->rectTransform()->Place(kBottom, kCentre, {0.0f, 42.0f}, {260.0f, 60.0f});
    UiStyle::AddLabel(label, nullptr, 30);
    entry->iconImage = iconImage;
    entry->nameText = label->AddComponent<LocalizedText>();
    // The entry opens its dialog without a sound of its own: no click.
    button->onClick.AddListener(entry, &Entry::Touched);
    return entry;
}

GameObject* BuildSwordEntry(Transform* parent) {
    return BuildEntry<CollectionSwordItem>(parent, "CollectionSwordItem", "Sprites/Swords/0", false)->gameObject();
}

GameObject* BuildHammerEntry(Transform* parent) {
    return BuildEntry<CollectionHammerItem>(parent, "CollectionHammerItem", "Sprites/Hammer/0", true)->gameObject();
}

// A list view of the group under the category row: a vertical scroll view with the
// recycling list on it. Hidden until its tab is selected, so that it builds its list the
// first time it shows.
template <class View>
ListItemManagerScript* BuildListView(Transform* panel, const char* name, const char* entryTemplate,
                                     TabViewItem** viewItem) {
    ListItemManagerScript* list = UnderTabLayout::MakeListView(
        panel, name, entryTemplate, {kViewsSide, kViewsBottom, kViewsSide, kViewsTop}, 20.0f);
    GameObject* go = list->gameObject();
    go->AddComponent<View>()->listItem = list;
    *viewItem = go->AddComponent<TabViewItem>();
    go->SetActive(false);
    return list;
}

// A sliced button that shows its pressed picture while held.
Button* MakeDialogButton(Transform* dialog, const char* name, const char* sprite, Vector2 anchor, Vector2 position,
                         Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, dialog);
    go->rectTransform()->Place(anchor, kCentre, position, size);
    return UiStyle::AddPressedButton(go, sprite);
}

// The detail dialog of an entry, hidden in its slot until a touch opens it.
CollectionDetail_Popup* BuildDetailPopup(Transform* parent, ListItemManagerScript* hammerList) {
    GameObject* go = GameObject::CreateUI("CollectionDetail_Popup", parent);
    go->rectTransform()->Place(kCentre, kCentre, {0.0f, 40.0f}, kDialogSize);
    AddImage(go, "Sprites/UI/Dialog", Image::Type::Sliced);
    auto* popup = go->AddComponent<CollectionDetail_Popup>();
    popup->hammerListItemManager = hammerList;

    // The name in the title band, the close button at its end.
    GameObject* band = GameObject::CreateUI("TitleBand", go->transform());
    RectTransform* bandRect = band->rectTransform();
    bandRect->set_anchorMin({0.0f, 1.0f});
    bandRect->set_anchorMax({1.0f, 1.0f});
    bandRect->set_pivot(kTop);
    bandRect->set_offsetMin({40.0f, -130.0f});
    bandRect->set_offsetMax({-130.0f, -28.0f});
    AddImage(band, "Sprites/UI/DialogTitle", Image::Type::Sliced)->set_raycastTarget(false);
    GameObject* name = GameObject::CreateUI("NameText", band->transform());
    name->rectTransform()->Stretch(24.0f, 8.0f, 24.0f, 8.0f);
    UiStyle::AddLabel(name, nullptr, 52)->set_color(kGold);
    popup->nameText = name->AddComponent<LocalizedText>();

    GameObject* close = GameObject::CreateUI("CloseButton", go->transform());
    close->rectTransform()->Place({1.0f, 1.0f}, kCentre, {-75.0f, -79.0f}, {88.0f, 88.0f});
    AddImage(close, "Sprites/UI/ButtonClose");
    // The dialog's close plays the pop itself: no click.
    close->AddComponent<Button>()->onClick.AddListener(popup, &CollectionDetail_Popup::HidePopup);

    // The picture and the effect text stand in a body whose origin is the dialog's top centre.
    GameObject* body = GameObject::CreateUI("Body", go->transform());
    body->rectTransform()->Stretch();
    body->rectTransform()->set_pivot(kTop);
    GameObject* field = GameObject::CreateUI("IconField", body->transform());
    field->rectTransform()->Place(kTop, kCentre, {-199.0f, -290.0f}, {300.0f, 290.0f});
    AddImage(field, "Sprites/UI/PanelInner", Image::Type::Sliced)->set_raycastTarget(false);
    GameObject* icon = GameObject::CreateUI("IconImage", body->transform());
    icon->rectTransform()->Place(kTop, kCentre, {0.0f, 0.0f}, CollectionDetail_Popup::kSwordIconSize);
    Image* iconImage = AddImage(icon, "Sprites/Swords/0");
    iconImage->preserveAspect = true;
    iconImage->set_raycastTarget(false);
    popup->iconImage = iconImage;
    GameObject* effect = GameObject::CreateUI("EffectText", body->transform());
    effect->rectTransform()->Place(kTop, kCentre, {0.0f, 0.0f}, kEffectSize);
    Text* effectLabel = UiStyle::AddLabel(effect, nullptr, 40);
    effectLabel->set_wrap(true);
    popup->effectText = effect->AddComponent<LocalizedText>();

    // The costume button (hammers only) plays its own pop: no click.
    Button* equip = MakeDialogButton(go->transform(), "EquipCostumeButton", "Sprites/UI/Button", kBottom,
                                     {0.0f, kDialogButtonBottom}, {400.0f, 120.0f});
    GameObject* label = GameObject::CreateUI("Label", equip->transform());
    label->rectTransform()->Stretch(16.0f, 10.0f, 16.0f, 14.0f);
    UiStyle::AddLabel(label, nullptr, 44);
    popup->equipCostumeButtonText = label->AddComponent<LocalizedText>();
    popup->equipCostumeButtonText->SetTerm(CollectionDetail_Popup::kEquipTerm);
    popup->equipCostumeButton = equip;
    equip->onClick.AddListener(popup, &CollectionDetail_Popup::SetHammerCostume);
    equip->gameObject()->SetActive(false);

    // Shrunk to nothing, so that its first opening pops in.
    go->transform()->set_localScale(Vector3::Zero());
    go->SetActive(false);
    PopupManager::RegisterPopup(GameScenePopupIndex::CollectionDetail_Popup, go);
    return popup;
}

}  // namespace

UnderTab* BuildCollectionTab(GameSceneContext& ctx, Transform* tabs) {
    auto* tab = UnderTabLayout::MakeUnderTab<CollectionTab>(tabs, "CollectionTab", "TabCollection");
    Transform* panel = tab->transform();
    if (Transform* placeholder = panel->Find("Body")) DestroyImmediate(placeholder->gameObject());
    Resources::RegisterTemplate(kSwordEntryTemplate, BuildSwordEntry);
    Resources::RegisterTemplate(kHammerEntryTemplate, BuildHammerEntry);

    // The weapons, the hammers and the star charts in a tab group, weapons first. The group's frame and
    // category row come first, so the lists draw over the frame.
    GameObject* groupObject = GameObject::CreateUI("CollectionTabGroup", panel);
    groupObject->rectTransform()->Stretch();
    GameObject* frame = GameObject::CreateUI("ViewsFrame", groupObject->transform());
    frame->rectTransform()->Stretch(kViewsSide - 10.0f, kViewsBottom - 10.0f, kViewsSide - 10.0f, kViewsTop - 10.0f);
    AddImage(frame, "Sprites/UI/PanelInner", Image::Type::Sliced)->set_raycastTarget(false);
    GameObject* row = GameObject::CreateUI("Categories", groupObject->transform());
    row->rectTransform()->Stretch();
    TabSelectButton* swordsButton = UnderTabLayout::MakeCategoryButton<UnderTabCategoryButton>(
        row->transform(), "SwordCategoryButton", "Sprites/UI/IconSword", 0, 3);
    TabSelectButton* hammersButton = UnderTabLayout::MakeCategoryButton<UnderTabCategoryButton>(
        row->transform(), "HammerCategoryButton", "Sprites/UI/IconHammer", 1, 3);
    TabSelectButton* starsButton = UnderTabLayout::MakeCategoryButton<UnderTabCategoryButton>(
        row->transform(), "ConstellationCategoryButton", "Sprites/Effects/Star", 2, 3);

    TabViewItem* swordView = nullptr;
    TabViewItem* hammerView = nullptr;
    BuildListView<SwordTabView>(panel, "SwordTabView", kSwordEntryTemplate, &swordView);
    ListItemManagerScript* hammerList =
        BuildListView<HammerTabView>(panel, "HammerTabView", kHammerEntryTemplate, &hammerView);

    // The star charts: a record of the days played and of the odd records from 15 on.
    GameObject* stars = GameObject::CreateUI("ConstellationView", panel);
    stars->rectTransform()->Stretch(kViewsSide, kViewsBottom, kViewsSide, kViewsTop);
    auto* starsView = stars->AddComponent<TabViewItem>();
    BuildConstellationView(ctx, stars->transform());
    stars->SetActive(false);

    auto* group = groupObject->AddComponent<TabGroup>();
    group->defaultTabIndex = 0;
    group->tabButtonViewList = {
        {{swordsButton}, swordView},
        {{hammersButton}, hammerView},
        {{starsButton}, starsView},
    };

    BuildDetailPopup(ctx.canvas, hammerList);
    return tab;
}
