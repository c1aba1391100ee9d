#include <memory>
#include <string>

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
#include "engine/widgets/event_trigger.h"
#include "engine/widgets/scroll_rect.h"
#include "progression/costumes/costume_list_item.h"
#include "progression/costumes/costume_tab_view.h"
#include "progression/tabs/shop_tab.h"
#include "scene/blacksmith_pictures.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "scene/under_tab_layout.h"
#include "ui/list/list_item_manager_script.h"
#include "ui/tabs/under_tab.h"

using namespace Engine;
using Brannoc::Reflection::UI::UnderTab;

namespace {

using namespace BlacksmithPictures;

constexpr const char* kCostumeEntryTemplate = "Prefabs/CostumeListItem";
constexpr Vector2 kEntrySize{900.0f, 320.0f};
constexpr Vector2 kPreviewSize{280.0f, 280.0f};
constexpr float kPreviewX = 160.0f;  // centre of the preview from the entry's left edge
constexpr float kTextLeft = 310.0f;  // where the name and the bonus start
constexpr Vector2 kButtonSize{280.0f, 86.0f};
constexpr Vector2 kButtonPlace{-24.0f, 14.0f};  // from the entry's lower right
constexpr Color kNameColor{0.98f, 0.86f, 0.52f, 1.0f};
constexpr Color kGold{1.0f, 0.8f, 0.3f, 1.0f};
constexpr Color kPreviewField{0.1f, 0.08f, 0.07f, 0.45f};

// The preview puts the blacksmith together as the forge does, the arm hanging at its
// resting angle. Draw order body, head, arm.
constexpr float kArmRestDegrees = 25.0f;
// Canvas units per picture pixel in the preview; the figure (head top to body bottom,
// 336 pixels) fills most of the preview's height.
constexpr float kPreviewScale = 0.8f;

// Where a picture's point lies from the picture's centre, in canvas units (y up).
Vector2 CanvasFromCentre(Vector2 size, Vector2 point) {
    const Vector2 pixels = BlacksmithPictures::FromCentre(size, point);
    return {pixels.x * kPreviewScale, pixels.y * kPreviewScale};
}

Vector2 Scaled(Vector2 size) { return {size.x * kPreviewScale, size.y * kPreviewScale}; }

Image* AddImage(GameObject* go, const char* sprite, Image::Type type = Image::Type::Simple) {
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    image->type = type;
    return image;
}

GameObject* MakeUI(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, pivot, position, size);
    return go;
}

Image* PreviewPart(const char* name, Transform* parent, Vector2 position, Vector2 size, const char* sprite) {
    GameObject* go = MakeUI(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, Scaled(size));
    Image* image = AddImage(go, sprite);
    image->set_raycastTarget(false);
    return image;
}

// The worn costume's look in its preview, the costume 0 pictures until the entry is bound.
void BuildPreview(Transform* entry, CostumeListItem& item) {
    GameObject* preview = MakeUI("Preview", entry, {0.0f, 0.5f}, {0.5f, 0.5f}, {kPreviewX, 0.0f}, kPreviewSize);
    AddImage(preview, "Sprites/UI/White")->set_color(kPreviewField);
    preview->GetComponent<Image>()->set_raycastTarget(false);
    Transform* at = preview->transform();

    // The figure spans from the body's lower edge to the head's top: centred in the field.
    const Vector2 neck = CanvasFromCentre(kBodySize, kBodyNeck);
    const Vector2 headFromNeck = CanvasFromCentre(kHeadSize, kHeadNeck);
    const Vector2 head{neck.x - headFromNeck.x, neck.y - headFromNeck.y};
    const float top = head.y + kHeadSize.y * 0.5f * kPreviewScale;
    const float bottom = -kBodySize.y * 0.5f * kPreviewScale;
    const float lift = -(top + bottom) * 0.5f;

    item.bodyImage = PreviewPart("body", at, {0.0f, lift}, kBodySize, "Sprites/Characters/0/body");
    item.headImage = PreviewPart("head", at, {head.x, head.y + lift}, kHeadSize, "Sprites/Characters/0/head");
    const Vector2 shoulder = CanvasFromCentre(kBodySize, kBodyShoulder);
    GameObject* arm = MakeUI("leftArm", at, {0.5f, 0.5f}, {0.5f, 0.5f}, {shoulder.x, shoulder.y + lift}, {0.0f, 0.0f});
    arm->transform()->set_localEulerAngles({0.0f, 0.0f, kArmRestDegrees});
    const Vector2 hang = CanvasFromCentre(kArmSize, kArmShoulder);
    item.armImage =
        PreviewPart("picture", arm->transform(), {-hang.x, -hang.y}, kArmSize, "Sprites/Characters/0/leftArm");
}

// A sliced button at the entry's lower right that shows its pressed picture while held.
// The entry's buttons make their own sounds, so they get no click.
Button* MakeEntryButton(const char* name, Transform* entry, const char* sprite) {
    GameObject* go = MakeUI(name, entry, {1.0f, 0.0f}, {1.0f, 0.0f}, kButtonPlace, kButtonSize);
    return UiStyle::AddPressedButton(go, sprite);
}

// The mark of the costume worn: a gold glow behind the preview and a gold ribbon where the
// buttons of the other entries are.
GameObject* BuildWornMark(Transform* entry) {
    GameObject* mark = GameObject::CreateUI("Worn", entry);
    mark->rectTransform()->Stretch();
    GameObject* glow =
        MakeUI("Glow", mark->transform(), {0.0f, 0.5f}, {0.5f, 0.5f}, {kPreviewX, 0.0f}, {340.0f, 340.0f});
    Image* glowImage = AddImage(glow, "Sprites/Effects/Glow");
    glowImage->set_color(kGold);
    glowImage->set_raycastTarget(false);

    GameObject* plate = MakeUI("Plate", mark->transform(), {1.0f, 0.0f}, {1.0f, 0.0f}, kButtonPlace, kButtonSize);
    AddImage(plate, "Sprites/UI/RibbonWorn")->set_raycastTarget(false);  // its tick on the left
    GameObject* label = MakeUI("Label", plate->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {80.0f, 0.0f}, {186.0f, 70.0f});
    UiStyle::AddLabel(label, "CostumeWorn", 42);
    return mark;
}

// One costume of the list: the preview on the left; the name, the bonus and, at the lower
// right, the purchase button with the price, the wear button or the worn mark.
GameObject* BuildCostumeEntry(Transform* parent) {
    GameObject* go = MakeUI("CostumeListItem", parent, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, kEntrySize);
    AddImage(go, "Sprites/UI/CostumeEntry", Image::Type::Sliced);
    auto* item = go->AddComponent<CostumeListItem>();
    Transform* entry = go->transform();

    item->equipedObject = BuildWornMark(entry);
    BuildPreview(entry, *item);

    GameObject* name = MakeUI("Name", entry, {0.0f, 1.0f}, {0.0f, 1.0f}, {kTextLeft, -18.0f}, {566.0f, 64.0f});
    Text* nameText = UiStyle::AddLabel(name, nullptr, 46);
    nameText->set_alignment(TextAnchor::MiddleLeft);
    nameText->set_color(kNameColor);
    item->costumeNameText = name->AddComponent<LocalizedText>();

    GameObject* effect = MakeUI("Effect", entry, {0.0f, 1.0f}, {0.0f, 1.0f}, {kTextLeft, -86.0f}, {566.0f, 130.0f});
    Text* effectText = UiStyle::AddLabel(effect, nullptr, 32);
    effectText->set_alignment(TextAnchor::UpperLeft);
    effectText->set_wrap(true);
    item->effectText = effect->AddComponent<LocalizedText>();

    Button* purchase = MakeEntryButton("PurchaseButton", entry, "Sprites/UI/ButtonGreen");
    GameObject* gem = MakeUI("Gem", purchase->transform(), {0.0f, 0.5f}, {0.5f, 0.5f}, {50.0f, 0.0f}, {60.0f, 60.0f});
    AddImage(gem, "Sprites/UI/IconGem")->set_raycastTarget(false);
    GameObject* cost =
        MakeUI("Cost", purchase->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {88.0f, 0.0f}, {178.0f, 70.0f});
    item->costumeCostText = UiStyle::AddLabel(cost, nullptr, 44);
    purchase->onClick.AddListener(item, &CostumeListItem::PurchaseCostume);
    item->purchaseButton = purchase;

    Button* wear = MakeEntryButton("EquipButton", entry, "Sprites/UI/ButtonBlue");
    GameObject* wearLabel = GameObject::CreateUI("Label", wear->transform());
    wearLabel->rectTransform()->Stretch(12.0f, 10.0f, 12.0f, 14.0f);
    UiStyle::AddLabel(wearLabel, "CostumeWear", 44);
    wear->onClick.AddListener(item, &CostumeListItem::EquipCostume);
    item->equipButton = wear;
    return go;
}

// The costume list in the shop tab's panel, in place of the placeholder.
void BuildCostumeList(UnderTab& tab) {
    Resources::RegisterTemplate(kCostumeEntryTemplate, BuildCostumeEntry);
    Transform* panel = tab.transform();
    if (Transform* placeholder = panel->Find("Body")) DestroyImmediate(placeholder->gameObject());
    ListItemManagerScript* list = UnderTabLayout::MakeListView(panel, "CostumeTabView", kCostumeEntryTemplate,
                                                               {50.0f, 60.0f, 50.0f, 130.0f}, 10.0f);
    GameObject* view = list->gameObject();
    view->AddComponent<CostumeTabView>()->costumeListManager = list;
}

}  // namespace

UnderTab* BuildShopTab(GameSceneContext& /*ctx*/, Transform* tabs) {
    auto* tab = UnderTabLayout::MakeUnderTab<ShopTab>(tabs, "ShopTab", "TabShop");
    BuildCostumeList(*tab);
    return tab;
}
