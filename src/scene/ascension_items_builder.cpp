#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/log.h"
#include "base/math.h"
#include "core/game_scene_popup_index.h"
#include "engine/drawing/graphic.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/motion/particle_system.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_rect.h"
#include "progression/hammer/ui_particle_graphic.h"
#include "progression/items/altagra_shop_item.h"
#include "progression/items/altagra_shop_item_line.h"
#include "progression/items/altagra_shop_item_lines_manager.h"
#include "progression/items/ascension_item_detail_popup.h"
#include "rules/ascension_item_table.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "ui/popup_manager.h"

using namespace Engine;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Color kTitleColor{0.98f, 0.86f, 0.52f, 1.0f};
constexpr Color kGold{1.0f, 0.86f, 0.45f, 1.0f};

// The tree.
constexpr const char* kLineTemplate = "Prefabs/AltagraShopItemLine";
constexpr float kTitleHeight = 90.0f;         // the view's title above the scroll view
constexpr Vector2 kNodeSize{160.0f, 160.0f};  // the panel pictures' size
constexpr Vector2 kIconSize{112.0f, 112.0f};
constexpr float kContentMargin = 60.0f;  // beyond the outermost panels' edges
constexpr float kLineThickness = 20.0f;
constexpr Color kLineLit{1.0f, 0.84f, 0.38f, 1.0f};
constexpr Color kLineDim{0.45f, 0.42f, 0.38f, 0.6f};

// The dialog.
constexpr Vector2 kDialogSize{860.0f, 1140.0f};
constexpr float kDialogY = 40.0f;
constexpr Vector2 kIconAt{0.0f, 250.0f};  // from the dialog's middle
constexpr float kMarkBottom = 120.0f;     // centre of the button or mark above the lower edge

// The table's text as the asset root holds it (resource paths carry no extension).
std::string TablePath() {
    std::string_view path = Rules::kAscensionItemTablePath;
    if (const std::size_t dot = path.rfind('.');
        dot != std::string_view::npos && path.find('/', dot) == std::string_view::npos)
        path = path.substr(0, dot);
    return std::string(path);
}

// The item rows to place: none when the text is missing or does not read, each fault
// logged with its line.
std::vector<Rules::AscensionItemRow> ReadTable() {
    const std::string path = TablePath();
    const auto asset = Resources::Load<TextAsset>(path);
    if (!asset) {
        Log::Error("Ascension item table {}: not found; the item shop is empty", path);
        return {};
    }
    Rules::AscensionItemTable table = Rules::ParseAscensionItemTable(asset->text);
    if (!table.ok()) {
        for (const Rules::AscensionItemTableError& e : table.errors)
            Log::Error("Ascension item table {} line {}: {}", path, e.line, e.message);
        Log::Error("Ascension item table {}: {} faults; the item shop is empty", path, table.errors.size());
        return {};
    }
    return std::move(table.items);
}

Image* AddImage(GameObject* go, const char* sprite, Image::Type type = Image::Type::Simple) {
    auto* image = go->AddComponent<Image>();
    if (sprite != nullptr) image->set_sprite(Resources::Load<Sprite>(sprite));
    image->type = type;
    return image;
}

Text* AddLabelAt(Transform* parent, const char* name, const char* term, Vector2 anchor, Vector2 position, Vector2 size,
                 int fontSize) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, kCentre, position, size);
    return UiStyle::AddLabel(go, term, fontSize);
}

// One line: a bar stretched along x from its starting end (the pivot), lit by its item.
GameObject* BuildLine(Transform* parent) {
    GameObject* go = GameObject::CreateUI("Line", parent);
    go->rectTransform()->Place(kCentre, {0.0f, 0.5f}, {0.0f, 0.0f}, {64.0f, kLineThickness});
    Image* image = AddImage(go, "Sprites/ItemPanels/Line", Image::Type::Sliced);
    image->set_raycastTarget(false);  // drags between the panels go to the scroll view
    auto* line = go->AddComponent<AltagraShopItemLine>();
    line->activatedColor = kLineLit;
    line->unactivatedColor = kLineDim;
    line->SetColor(false);
    return go;
}

struct Panels {
    std::shared_ptr<Sprite> unactivated = Resources::Load<Sprite>("Sprites/ItemPanels/Unactivated");
    std::shared_ptr<Sprite> activated = Resources::Load<Sprite>("Sprites/ItemPanels/Activated");
    std::shared_ptr<Sprite> halfActivated = Resources::Load<Sprite>("Sprites/ItemPanels/HalfActivated");
    std::shared_ptr<Sprite> halfActivatedRed = Resources::Load<Sprite>("Sprites/ItemPanels/HalfActivatedRed");
};

// One item's node, named by its id, centred at the row's position from the content's
// top-left corner. A touch opens the dialog, which makes no click.
AltagraShopItem* BuildNode(Transform* items, const Rules::AscensionItemRow& row, const Panels& panels) {
    GameObject* go = GameObject::CreateUI(row.id, items);
    go->rectTransform()->Place(kTopLeft, kCentre, {row.position.x, -row.position.y}, kNodeSize);
    Image* panel = AddImage(go, nullptr, Image::Type::Sliced);
    auto* button = go->AddComponent<Button>();

    GameObject* icon = GameObject::CreateUI("Icon", go->transform());
    icon->rectTransform()->Place(kCentre, kCentre, {0.0f, 0.0f}, kIconSize);
    Image* iconImage = AddImage(icon, row.icon.c_str());
    iconImage->preserveAspect = true;
    iconImage->set_raycastTarget(false);

    auto* item = go->AddComponent<AltagraShopItem>();
    item->unactivatedPanel() = panels.unactivated;
    item->activatedPanel() = panels.activated;
    item->halfActivatedPanel() = panels.halfActivated;
    item->halfActivatedPanelRed() = panels.halfActivatedRed;
    item->panelImage = panel;
    item->iconImage = iconImage;
    item->itemId = row.id;
    item->altagraPrice = row.price;
    button->onClick.AddListener(item, &AltagraShopItem::OnTouched);
    return item;
}

// The scroll view of the tree under the title: the lines under the nodes, the content as
// large as the nodes reach plus a margin, resting on its top-left corner.
AltagraShopItemLinesManager* BuildTree(Transform* view, const std::vector<Rules::AscensionItemRow>& rows) {
    GameObject* scroll = GameObject::CreateUI("Scroll", view);
    scroll->rectTransform()->Stretch(0.0f, 0.0f, 0.0f, kTitleHeight);
    // Catches the drags that start between the panels.
    scroll->AddComponent<Image>()->set_color(Color::Clear());
    auto* scrollRect = scroll->AddComponent<ScrollRect>();
    scrollRect->horizontal = true;
    scrollRect->vertical = true;
    GameObject* viewport = GameObject::CreateUI("Viewport", scroll->transform());
    viewport->rectTransform()->Stretch();
    viewport->AddComponent<RectMask>();

    Vector2 extent{0.0f, 0.0f};
    for (const Rules::AscensionItemRow& row : rows) {
        extent.x = std::max(extent.x, row.position.x + kNodeSize.x * 0.5f);
        extent.y = std::max(extent.y, row.position.y + kNodeSize.y * 0.5f);
    }
    RectTransform* content = GameObject::CreateUI("Content", viewport->transform())->rectTransform();
    content->Place(kTopLeft, kTopLeft, {0.0f, 0.0f}, {extent.x + kContentMargin, extent.y + kContentMargin});
    scrollRect->set_viewport(viewport->rectTransform());
    scrollRect->set_content(content);

    GameObject* lines = GameObject::CreateUI("Lines", content);
    lines->rectTransform()->Stretch();
    GameObject* items = GameObject::CreateUI("Items", content);
    items->rectTransform()->Stretch();

    const Panels panels;
    std::map<std::string, AltagraShopItem*, std::less<>> byId;
    for (const Rules::AscensionItemRow& row : rows) byId[row.id] = BuildNode(items->transform(), row, panels);
    // The table has checked that every prerequisite names one of its items.
    for (const Rules::AscensionItemRow& row : rows) {
        AltagraShopItem* item = byId[row.id];
        for (const std::string& prev : row.prerequisites) {
            if (auto it = byId.find(prev); it != byId.end()) item->prevItems.emplace_back(it->second);
        }
    }

    auto* manager = view->gameObject()->AddComponent<AltagraShopItemLinesManager>();
    manager->lineGroup = lines->transform();
    manager->itemGroup = items->transform();
    manager->lineTemplate = kLineTemplate;
    if (!rows.empty()) manager->DrawLines();
    return manager;
}

// A one-shot burst of stars over the dialog's icon, switched off until a purchase plays it.
// Built inside the dialog at the icon's place; the dialog moves it beside itself.
ParticleSystem* AddBoughtParticle(Transform* dialog) {
    GameObject* go = GameObject::CreateUI("BoughtParticle", dialog);
    go->rectTransform()->Place(kCentre, kCentre, kIconAt, {10.0f, 10.0f});
    auto* system = go->AddComponent<ParticleSystem>();
    system->sprite = Resources::Load<Sprite>("Sprites/Effects/Star");
    system->blend = BlendMode::Additive;
    system->looping = false;
    system->duration = 0.5f;
    system->emission.rateOverTime = 0.0f;
    constexpr int kCount = 36;
    system->emission.bursts = {ParticleBurst{0.0f, kCount, 1, 0.01f}};
    system->startColor = {kGold, Color::White()};
    system->colorOverLifetime = {Color::White(), Color{1.0f, 1.0f, 1.0f, 0.0f}};
    system->shape.type = ParticleShape::Circle;
    system->shape.radius = 70.0f;
    system->startSpeed = {260.0f, 620.0f};
    system->startLifetime = {0.6f, 1.1f};
    system->startSize = {26.0f, 64.0f};
    system->angularVelocity = {-180.0f, 180.0f};
    system->sizeOverLifetime = {1.0f, 0.3f};
    // Dialogs run on real time; so does their effect.
    system->useUnscaledTime = true;
    system->set_maxParticles(kCount);
    go->AddComponent<UiParticleGraphic>()->particles = system;
    go->SetActive(false);
    return system;
}

LocalizedText* AddTitleBand(Transform* dialog) {
    GameObject* band = GameObject::CreateUI("TitleBand", dialog);
    RectTransform* rect = band->rectTransform();
    rect->set_anchorMin({0.0f, 1.0f});
    rect->set_anchorMax({1.0f, 1.0f});
    rect->set_pivot({0.5f, 1.0f});
    rect->set_offsetMin({40.0f, -130.0f});
    rect->set_offsetMax({-40.0f, -28.0f});
    AddImage(band, "Sprites/UI/DialogTitle", Image::Type::Sliced)->set_raycastTarget(false);
    GameObject* title = GameObject::CreateUI("Title", band->transform());
    title->rectTransform()->Stretch(90.0f, 8.0f, 90.0f, 8.0f);  // clear of the close button
    Text* text = UiStyle::AddLabel(title, nullptr, 56);
    text->set_color(kTitleColor);
    text->SetOutline(UiStyle::kEdge, 3.0f);
    return title->AddComponent<LocalizedText>();
}

// A mark shown in the buy button's place: its picture and its text.
GameObject* AddMark(Transform* dialog, const char* name, const char* sprite, const char* term) {
    GameObject* go = GameObject::CreateUI(name, dialog);
    go->rectTransform()->Place(kBottom, kCentre, {0.0f, kMarkBottom}, {600.0f, 130.0f});
    GameObject* icon = GameObject::CreateUI("Icon", go->transform());
    icon->rectTransform()->Place(kCentre, kCentre, {-200.0f, 0.0f}, {96.0f, 96.0f});
    Image* image = AddImage(icon, sprite);
    image->preserveAspect = true;
    image->set_raycastTarget(false);
    AddLabelAt(go->transform(), "Label", term, kCentre, {60.0f, 0.0f}, {420.0f, 110.0f}, 48);
    go->SetActive(false);
    return go;
}

// The item's dialog in its slot: hidden, shrunk to nothing so that its first opening pops in.
AscensionItemDetail_Popup* BuildDialog(Transform* parent) {
    GameObject* go = GameObject::CreateUI("AscensionItemDetail_Popup", parent);
    go->rectTransform()->Place(kCentre, kCentre, {0.0f, kDialogY}, kDialogSize);
    AddImage(go, "Sprites/UI/Dialog", Image::Type::Sliced);
    auto* dialog = go->AddComponent<AscensionItemDetail_Popup>();
    Transform* t = go->transform();

    dialog->titleText = AddTitleBand(t);

    GameObject* frame = GameObject::CreateUI("IconFrame", t);
    frame->rectTransform()->Place(kCentre, kCentre, kIconAt, {250.0f, 250.0f});
    AddImage(frame, "Sprites/UI/PanelInner", Image::Type::Sliced)->set_raycastTarget(false);
    GameObject* icon = GameObject::CreateUI("Icon", frame->transform());
    icon->rectTransform()->Place(kCentre, kCentre, {0.0f, 0.0f}, {200.0f, 200.0f});
    Image* iconImage = AddImage(icon, nullptr);
    iconImage->preserveAspect = true;
    iconImage->set_raycastTarget(false);
    dialog->iconImage = iconImage;

    Text* effect = AddLabelAt(t, "EffectText", nullptr, kCentre, {0.0f, -20.0f}, {740.0f, 230.0f}, 44);
    effect->set_wrap(true);
    dialog->effectText = effect->gameObject()->AddComponent<LocalizedText>();

    GameObject* cost = GameObject::CreateUI("Cost", t);
    cost->rectTransform()->Place(kBottom, kCentre, {0.0f, kMarkBottom + 150.0f}, {420.0f, 90.0f});
    GameObject* costIcon = GameObject::CreateUI("Icon", cost->transform());
    costIcon->rectTransform()->Place(kCentre, kCentre, {-120.0f, 0.0f}, {80.0f, 80.0f});
    Image* altagra = AddImage(costIcon, "Sprites/UI/IconAltagra");
    altagra->preserveAspect = true;
    altagra->set_raycastTarget(false);
    Text* costText = AddLabelAt(cost->transform(), "CostText", nullptr, kCentre, {40.0f, 0.0f}, {240.0f, 84.0f}, 60);
    costText->set_color(kGold);
    dialog->costText = costText;

    // The purchase plays its own sound: no click.
    GameObject* buy = GameObject::CreateUI("BuyButton", t);
    buy->rectTransform()->Place(kBottom, kCentre, {0.0f, kMarkBottom}, {380.0f, 130.0f});
    AddImage(buy, "Sprites/UI/ButtonGreen", Image::Type::Sliced);
    auto* buyButton = buy->AddComponent<Button>();
    AddLabelAt(buy->transform(), "Label", "AscensionItemBuy", kCentre, {0.0f, 4.0f}, {340.0f, 100.0f}, 52);
    buyButton->onClick.AddListener(dialog, &AscensionItemDetail_Popup::PurchaseItem);
    buy->SetActive(false);
    dialog->buyButton = buyButton;

    dialog->alreadyOwnedObject = AddMark(t, "AlreadyOwned", "Sprites/UI/IconOwned", "AscensionItemOwned");
    dialog->youCantBuyItYetObject = AddMark(t, "NotYet", "Sprites/UI/IconNotYet", "AscensionItemNotYet");

    // Its sound is the pop of the close: no click.
    GameObject* close = GameObject::CreateUI("CloseButton", t);
    close->rectTransform()->Place({1.0f, 1.0f}, kCentre, {-70.0f, -79.0f}, {96.0f, 96.0f});
    AddImage(close, "Sprites/UI/ButtonClose")->preserveAspect = true;
    close->AddComponent<Button>()->onClick.AddListener(dialog, &AscensionItemDetail_Popup::HidePopup);

    dialog->boughtParticle = AddBoughtParticle(t);

    go->transform()->set_localScale(Vector3::Zero());
    go->SetActive(false);
    PopupManager::RegisterPopup(GameScenePopupIndex::AscensionItemDetail_Popup, go);
    return dialog;
}

}  // namespace

AscensionItemDetail_Popup* BuildAscensionItemsView(GameSceneContext& ctx, Transform* view) {
    if (view == nullptr) {
        Log::Error("BuildAscensionItemsView: no view to fill; no item shop");
        return nullptr;
    }
    Resources::RegisterTemplate(kLineTemplate, BuildLine);
    Text* title = AddLabelAt(view, "Title", "AscensionItemsViewTitle", kTop, {0.0f, -kTitleHeight * 0.5f},
                             {860.0f, kTitleHeight - 10.0f}, 52);
    title->set_color(kTitleColor);
    BuildTree(view, ReadTable());
    // The dialog is moved under the dialogs' root by the popup builder.
    return BuildDialog(ctx.canvas != nullptr ? ctx.canvas : view);
}
