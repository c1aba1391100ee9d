/*
 * Builds the row of currency counters at the top of the canvas and the floating texts over the
 * scene, and links them to the components that use them. BuildCurrencyCounters registers the coin
 * template, fills the bar through BuildCounter with one shared landing clip, then creates the
 * goods effect and three floating texts. The reward text is handed to the blacksmith and to two
 * popups, which are looked up by name at that moment, so they must already exist when this runs. A
 * missing world, object or component only leaves its link unset.
 */
#include <memory>

#include "effects/altagra_ui_text.h"
#include "effects/coin_burst.h"
#include "effects/effect_text.h"
#include "effects/gem_ui_text.h"
#include "effects/gold_effect.h"
#include "effects/gold_ui_text.h"
#include "effects/goods_move_effect.h"
#include "effects/weapon_piece_ui_text.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/motion/animation_clip.h"
#include "engine/motion/animator.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/text.h"
#include "forging/attempt/character_manager.h"
#include "forging/durability/restore_weapon_popup.h"
#include "forging/selling/get10x_popup.h"
#include "scene/scene_builders.h"

using namespace Engine;

namespace {

constexpr Color kValueColor{0.99f, 0.96f, 0.86f, 1.0f};
constexpr Color kEdge{0.0f, 0.0f, 0.0f, 0.75f};
constexpr float kBarHeight = 104.0f;
constexpr float kBarTop = -28.0f;  // below the phone's status bar
// Four counters and five gaps take 4 * 246 + 5 * 12 = 1044 of the 1080 reference units, so a fifth
// slot would run off the right side.
constexpr float kCounterWidth = 246.0f;
constexpr float kCounterGap = 12.0f;
constexpr float kReferenceWidth = 1080.0f;
constexpr float kIconSize = 92.0f;
constexpr float kCoinSize = 64.0f;

// The counter's icon swells and settles when coins land on it.
std::shared_ptr<AnimationClip> CoinEarnClip() {
    // The tracks find their targets by the child names "Icon" and "Text" that BuildCounter gives,
    // so a rename has to be made in both places. Each track ends at the scale it began with, so
    // replays do not add up, and the last key falls on the clip's length of 0.2.
    auto clip = std::make_shared<AnimationClip>(CurrencyUIText::kLandingState, 0.2f);
    clip->AnimateScale("Icon", {{0.0f, {1.0f, 1.0f, 1.0f}},
                                {0.07f, {1.3f, 1.3f, 1.0f}, Ease::OutQuad},
                                {0.2f, {1.0f, 1.0f, 1.0f}, Ease::InOutQuad}});
    clip->AnimateScale("Text", {{0.0f, {1.0f, 1.0f, 1.0f}},
                                {0.07f, {1.08f, 1.08f, 1.0f}, Ease::OutQuad},
                                {0.2f, {1.0f, 1.0f, 1.0f}, Ease::InOutQuad}});
    return clip;
}

// Has the parent-to-object shape that RegisterTemplate takes. The picture is no raycast target, so
// flying coins do not catch presses meant for what lies under them.
GameObject* BuildCoin(Transform* parent) {
    GameObject* coin = GameObject::CreateUI("MoneyEffect_Image", parent);
    coin->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {kCoinSize, kCoinSize});
    auto* image = coin->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>("Sprites/UI/Coin"));
    image->preserveAspect = true;
    image->set_raycastTarget(false);
    coin->AddComponent<GoldEffect>();
    return coin;
}

// One counter: the bar, the icon overlapping its left end, and the value.
template <class Counter>
Counter* BuildCounter(Transform* bar, const char* name, const char* icon, int slot,
                      const std::shared_ptr<AnimationClip>& clip) {
    // Counter can be a type that has the targetText, iconImage and animator fields filled at the
    // end. The slot counts from 0 at the left.
    GameObject* go = GameObject::CreateUI(name, bar);
    // Its share of the bar's width (the reference canvas's 1080 units), so the row stays
    // on a narrower canvas (a larger UI scale).
    const float left = kCounterGap + static_cast<float>(slot) * (kCounterWidth + kCounterGap);
    RectTransform* rect = go->rectTransform();
    // The anchors carry the horizontal place and width as fractions, which is why sizeDelta's x is
    // zero below. Slot 1 starts at 12 + 258 = 270, a quarter of 1080, and ends at 516; on a canvas
    // 900 wide it runs from 225 to 430. The height stays fixed at 104 - 16 = 88.
    rect->set_anchorMin({left / kReferenceWidth, 0.5f});
    rect->set_anchorMax({(left + kCounterWidth) / kReferenceWidth, 0.5f});
    rect->set_pivot({0.5f, 0.5f});
    rect->set_anchoredPosition({0.0f, 0.0f});
    rect->set_sizeDelta({0.0f, kBarHeight - 16.0f});
    auto* back = go->AddComponent<Image>();
    back->set_sprite(Resources::Load<Sprite>("Sprites/UI/CounterBar"));
    back->type = Image::Type::Sliced;
    back->set_raycastTarget(false);

    GameObject* iconObject = GameObject::CreateUI("Icon", go->transform());
    // The centre sits about 39 units inside the left end and half the icon is 46, so it juts out
    // by about 7, less than the 12-unit gap to the neighbour at the reference width.
    iconObject->rectTransform()->Place({0.0f, 0.5f}, {0.5f, 0.5f}, {kIconSize * 0.42f, 0.0f}, {kIconSize, kIconSize});
    auto* iconImage = iconObject->AddComponent<Image>();
    iconImage->set_sprite(Resources::Load<Sprite>(icon));
    iconImage->preserveAspect = true;
    iconImage->set_raycastTarget(false);

    GameObject* textObject = GameObject::CreateUI("Text", go->transform());
    // The left inset of about 78 keeps the value beside the icon. Best fit lets a long number
    // shrink, down to size 26, instead of wrapping or spilling over the icon.
    textObject->rectTransform()->Stretch(kIconSize * 0.85f, 6.0f, 18.0f, 6.0f);
    auto* text = textObject->AddComponent<Text>();
    text->set_fontSize(46);
    text->set_fontStyle(FontStyle::Bold);
    text->set_color(kValueColor);
    text->set_alignment(TextAnchor::MiddleRight);
    text->set_wrap(false);
    text->set_bestFit(true);
    text->set_bestFitMinSize(26);
    text->SetOutline(kEdge, 3.0f);
    text->set_raycastTarget(false);

    auto* animator = go->AddComponent<Animator>();
    // The clip is shared between the counters, but each has its own animator, so one can play its
    // landing without moving the others.
    animator->AddState(CurrencyUIText::kLandingState, clip);
    // Resting at the end of the landing animation, so that the first coin restarts it.
    animator->Play(CurrencyUIText::kLandingState, 1.0f);

    auto* counter = go->AddComponent<Counter>();
    counter->targetText = text;
    counter->iconImage = iconImage;
    counter->animator = animator;
    return counter;
}

// Starts fully transparent, so the text stays unseen until something gives it a colour. Shadow and
// text are both made here with the same box, and so lie exactly over each other.
Text* AddFloatingText(GameObject* parent, const char* name) {
    GameObject* go = GameObject::CreateUI(name, parent->transform());
    go->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 150.0f});
    auto* text = go->AddComponent<Text>();
    text->set_fontSize(96);
    text->set_fontStyle(FontStyle::Bold);
    text->set_alignment(TextAnchor::MiddleCenter);
    text->set_wrap(false);
    text->set_bestFit(true);
    text->set_bestFitMinSize(40);
    text->set_color(Color::Clear());
    text->set_raycastTarget(false);
    return text;
}

// A floating text at height y over the canvas centre: the shadow copy first, so that it
// draws behind.
EffectText* BuildFloatingText(Transform* canvas, const char* name, float y) {
    GameObject* floating = GameObject::CreateUI(name, canvas);
    floating->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y}, {900.0f, 150.0f});
    Text* shadow = AddFloatingText(floating, "Shadow");
    Text* text = AddFloatingText(floating, "Text");
    text->SetOutline(kEdge, 4.0f);
    // The effect sits on the "Text" child, not on the named parent object, so a lookup by that
    // name has to go one level down to reach it.
    auto* effect = text->gameObject()->AddComponent<EffectText>();
    effect->targetText = text;
    effect->shadowText = shadow;
    effect->startDuration = 0.3f;
    effect->alphaOneduration = 1.0f;
    effect->duration = 0.5f;
    effect->popScale = 2.5f;
    return effect;
}

}  // namespace

void BuildCurrencyCounters(GameSceneContext& ctx) {
    // Passes the function itself, under the key that CoinBurst defines, so this must run before a
    // coin is first requested by that key.
    Resources::RegisterTemplate(CoinBurst::kCoinTemplate, BuildCoin);

    GameObject* bar = GameObject::CreateUI("TopBar", ctx.canvas);
    // Anchored to both top corners, the bar follows the canvas's width and covers the strip from
    // 28 to 132 units below its top edge.
    bar->rectTransform()->set_anchorMin({0.0f, 1.0f});
    bar->rectTransform()->set_anchorMax({1.0f, 1.0f});
    bar->rectTransform()->set_pivot({0.5f, 1.0f});
    bar->rectTransform()->set_anchoredPosition({0.0f, kBarTop});
    bar->rectTransform()->set_sizeDelta({0.0f, kBarHeight});

    const auto clip = CoinEarnClip();
    BuildCounter<GoldUIText>(bar->transform(), "GoldUIText", "Sprites/UI/IconMoney", 0, clip);
    BuildCounter<GemUIText>(bar->transform(), "GemUIText", "Sprites/UI/IconGem", 1, clip);
    BuildCounter<AltagraUIText>(bar->transform(), "AltagraUIText", "Sprites/UI/IconAltagra", 2, clip);
    auto* fragments = BuildCounter<WeaponPieceUIText>(bar->transform(), "WeaponPieceUIText",
                                                      "Sprites/UI/IconWeaponFragment", 3, clip);
    // Only the fragment counter needs a place in the world. The lookup happens once, so a weapon
    // object created later would not be picked up.
    if (ctx.world != nullptr) fragments->weaponUIPosition = ctx.world->Find("Weapon");

    GameObject::CreateUI("GoodsMoveEffect", ctx.canvas)->AddComponent<GoodsMoveEffect>();

    // The chance of the attempt under way, over the weapon.
    BuildFloatingText(ctx.canvas, "WeaponEffectText", 380.0f);

    // "Perfect!" over the chance, at a perfect release.
    BuildFloatingText(ctx.canvas, "PerfectEffectText", 560.0f);

    // The bonus lines of rewards, lower so that they do not cover the chance: the costume
    // 10 sale of a break, the restore and the 10x sale.
    EffectText* reward = BuildFloatingText(ctx.canvas, "RewardEffectText", 120.0f);
    // Each step of the chain is tested, so a scene without a world or character still gets its
    // counters and texts.
    if (ctx.world != nullptr) {
        if (Transform* character = ctx.world->Find("Character")) {
            if (auto* blacksmith = character->gameObject()->GetComponent<CharacterManager>()) {
                blacksmith->targetEffectText = reward;
            }
        }
    }
    // The popups are searched for under the canvas by object name. Both share the blacksmith's
    // reward text, so a new line from one replaces what another is still showing.
    if (Transform* restore = ctx.canvas->Find("RestoreWeapon_Popup")) {
        if (auto* dialog = restore->gameObject()->GetComponent<RestoreWeapon_Popup>())
            dialog->targetEffectText = reward;
    }
    if (Transform* sale = ctx.canvas->Find("Get10x_Popup")) {
        if (auto* dialog = sale->gameObject()->GetComponent<Get10x_Popup>()) dialog->targetEffectText = reward;
    }
}
