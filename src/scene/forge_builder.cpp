#include <memory>

#include "core/game_scene_popup_index.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/motion/rigidbody2d.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "forging/attempt/character_manager.h"
#include "forging/durability/restore_weapon_popup.h"
#include "forging/durability/sword_durability_heart.h"
#include "forging/durability/sword_durability_manager.h"
#include "forging/screen/sword_manager.h"
#include "forging/selling/get10x_popup.h"
#include "forging/selling/sell_button.h"
#include "forging/selling/watch_ads_and_get_gem_button.h"
#include "scene/forge_layout.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "ui/popup_manager.h"

using namespace Engine;

namespace {

constexpr const char* kHeartTemplate = "Prefabs/DurabilityHeart";

SpriteRenderer* AddSprite(GameObject* go, const char* path, int order) {
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->set_sprite(Resources::Load<Sprite>(path));
    renderer->set_sortingOrder(order);
    return renderer;
}

// One heart: the empty place on the heart itself, and over it the two halves of the full
// heart, resting until the heart breaks.
GameObject* BuildHeart(Transform* parent) {
    GameObject* heart = GameObject::Create("Heart", parent);
    heart->transform()->set_localScale({ForgeLayout::kHeartScale, ForgeLayout::kHeartScale, 1.0f});
    AddSprite(heart, "Sprites/UI/HeartEmpty", 20);
    // The right half over the left: the left one reaches under it, so no seam shows.
    struct Half {
        const char* name;
        const char* sprite;
        int order;
    };
    for (const Half& half :
         {Half{"HalfLeft", "Sprites/UI/HeartHalfLeft", 21}, Half{"HalfRight", "Sprites/UI/HeartHalfRight", 22}}) {
        GameObject* piece = GameObject::Create(half.name, heart->transform());
        AddSprite(piece, half.sprite, half.order);
        auto* body = piece->AddComponent<Rigidbody2D>();
        body->gravityScale = 0.0f;
    }
    heart->AddComponent<SwordDurabilityHeart>();
    return heart;
}

Text* AddLabel(GameObject* parent, const char* name, const char* term, int size) {
    GameObject* go = GameObject::CreateUI(name, parent->transform());
    go->rectTransform()->Stretch(16.0f, 8.0f, 16.0f, 8.0f);
    return UiStyle::AddLabel(go, term, size);
}

GameObject* MakeButton(const char* name, Transform* parent, const char* sprite, Vector2 anchor, Vector2 position,
                       Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, {0.5f, 0.5f}, position, size);
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    image->type = Image::Type::Sliced;
    go->AddComponent<Button>();
    return go;
}

// A dialog in its popup slot: hidden until the popup manager opens it.
template <class Dialog>
Dialog* BuildDialog(const char* name, Transform* parent, GameScenePopupIndex slot, const char* titleTerm) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {850.0f, 520.0f});
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>("Sprites/UI/Dialog"));
    image->type = Image::Type::Sliced;
    AddLabel(go, "Title", titleTerm, 60);
    auto* dialog = go->AddComponent<Dialog>();
    go->SetActive(false);
    PopupManager::RegisterPopup(slot, go);
    return dialog;
}

}  // namespace

void BuildForgingRules(GameSceneContext& ctx) {
    Resources::RegisterTemplate(kHeartTemplate, BuildHeart);

    // The weapon, with the durability row under it. The durability manager is created
    // first of all: the save store, built next, rebuilds the row when it loads.
    GameObject* weapon = GameObject::Create("Weapon", ctx.world);
    weapon->transform()->set_localPosition(ForgeLayout::kWeapon);
    GameObject* hearts = GameObject::Create("DurabilityHearts", weapon->transform());
    hearts->transform()->set_localPosition(ForgeLayout::kHearts);
    auto* durability = hearts->AddComponent<SwordDurabilityManager>();
    durability->heartTemplate = kHeartTemplate;
    // Room between the bigger hearts: each is 0.51 wide, and they stand spacing + 0.25 apart.
    durability->spacing = ForgeLayout::kHeartSpacing;

    // The picture is a child, so that its tilt leaves the hearts and the coins' start upright.
    auto* sword = weapon->AddComponent<SwordManager>();
    GameObject* picture = GameObject::Create("Picture", weapon->transform());
    picture->transform()->set_localEulerAngles({0.0f, 0.0f, ForgeLayout::kWeaponTilt});
    picture->transform()->set_localScale({ForgeLayout::kWeaponScale, ForgeLayout::kWeaponScale, 1.0f});
    sword->spriteRenderer = AddSprite(picture, "Sprites/Swords/0", 10);

    // The blacksmith, beside the anvil below the weapon.
    GameObject* character = GameObject::Create("Character", ctx.world);
    character->transform()->set_localPosition({0.0f, -2.6f, 0.0f});
    // Its pictures (body, head, arm and hammer) are put together with its swing.
    character->AddComponent<CharacterManager>();

    // The forging screen's buttons of these rules.
    GameObject* screen = GameObject::CreateUI("ForgeScreen", ctx.canvas);
    screen->rectTransform()->Stretch();

    GameObject* sell = MakeButton("SellButton", screen->transform(), "Sprites/UI/ButtonGreen", {0.0f, 0.0f},
                                  {220.0f, 160.0f}, {340.0f, 150.0f});
    AddLabel(sell, "Label", "SellWeapon", 52);
    auto* seller = sell->AddComponent<SellButton>();
    sell->GetComponent<Button>()->onClick.AddListener(seller, &SellButton::SellSword);

    GameObject* gems = MakeButton("DailyGemButton", screen->transform(), "Sprites/UI/ButtonBlue", {1.0f, 1.0f},
                                  {-190.0f, -330.0f}, {300.0f, 170.0f});
    GameObject* gemIcon = GameObject::CreateUI("Icon", gems->transform());
    gemIcon->rectTransform()->Place({0.0f, 0.5f}, {0.5f, 0.5f}, {62.0f, 12.0f}, {72.0f, 72.0f});
    gemIcon->AddComponent<Image>()->set_sprite(Resources::Load<Sprite>("Sprites/UI/IconGem"));
    gemIcon->GetComponent<Image>()->set_raycastTarget(false);
    GameObject* gemLabel = GameObject::CreateUI("Label", gems->transform());
    gemLabel->rectTransform()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {45.0f, -14.0f}, {190.0f, 80.0f});
    AddLabel(gemLabel, "Text", "DailyGemBonus", 40);
    GameObject* gemCount = GameObject::CreateUI("Count", gems->transform());
    gemCount->rectTransform()->Place({0.5f, 0.0f}, {0.5f, 0.0f}, {45.0f, 12.0f}, {190.0f, 64.0f});
    auto* bonus = gems->AddComponent<WatchAdsAndGetGemButton>();
    bonus->adsCountText = AddLabel(gemCount, "Text", nullptr, 44);
    gems->GetComponent<Button>()->onClick.AddListener(bonus, &WatchAdsAndGetGemButton::WatchAds);
    UiStyle::AddClickSound(gems);

    BuildDialog<RestoreWeapon_Popup>("RestoreWeapon_Popup", ctx.canvas, GameScenePopupIndex::RestoreWeapon_Popup,
                                     "RestoreWeaponTitle");
    BuildDialog<Get10x_Popup>("Get10x_Popup", ctx.canvas, GameScenePopupIndex::Get10x_Popup, "Get10xTitle");
}
