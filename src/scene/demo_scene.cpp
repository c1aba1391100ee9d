/*
 * Builds a small forge scene in code and drives it with a component that strikes on a timer.
 * Register gives the runtime a function that creates the camera, then the forge objects in the
 * world, then the canvas over them. A strike starts either from the AutoStrike routine or from the
 * button, and both go through Strike, which rolls for success, updates the counts and passes the
 * result to the weapon's sprite, the sparks and the counter label. The build order matters:
 * DemoForge is added once the weapon and sparks exist, and receives its label after the canvas is
 * made.
 */
#include "scene/demo_scene.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/log.h"
#include "base/random.h"
#include "engine/drawing/camera.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/motion/animation_clip.h"
#include "engine/motion/animator.h"
#include "engine/motion/particle_system.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/time/time.h"
#include "engine/tweens/tweens.h"
#include "engine/widgets/button.h"
#include "engine/widgets/toggle.h"

using namespace Engine;

namespace {

constexpr Color kGold{0.98f, 0.82f, 0.42f, 1.0f};
constexpr Color kParchment{0.96f, 0.92f, 0.84f, 1.0f};

// The remainder wraps the level onto pictures 0 to 153, so level 153 loads Sprites/Swords/153 and
// level 154 starts again at Sprites/Swords/0. The level must not be negative, or the path would
// carry a minus sign.
std::shared_ptr<Sprite> WeaponSprite(int level) {
    return Resources::Load<Sprite>(fmt::format("Sprites/Swords/{}", level % 154));
}

GameObject* MakeImage(const char* name, Transform* parent, const char* sprite, Vector2 anchor, Vector2 position,
                      Vector2 size, bool sliced = false) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, {0.5f, 0.5f}, position, size);
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    if (sliced) image->type = Image::Type::Sliced;
    return go;
}

LocalizedText* MakeLabel(const char* name, Transform* parent, const char* term, int size, Color color, Vector2 anchor,
                         Vector2 position, Vector2 box) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, {0.5f, 0.5f}, position, box);
    auto* text = go->AddComponent<Text>();
    text->set_fontSize(size);
    text->set_color(color);
    text->set_alignment(TextAnchor::MiddleCenter);
    text->set_wrap(true);
    text->SetShadow({0, 0, 0, 0.6f}, {3, -3});
    // The label lies over the picture it belongs to, so it must let touches through to the button
    // or toggle below.
    text->set_raycastTarget(false);
    auto* localized = go->AddComponent<LocalizedText>();
    localized->SetTerm(term);
    return localized;
}

std::shared_ptr<AnimationClip> BobClip() {
    auto clip = std::make_shared<AnimationClip>("WeaponIdle", 2.0f, true);
    // The first and last keys are equal, so the two-second loop closes without a jump. The weapon
    // is given no position in Register; these keys are what hold it between 0.4 and 0.6 units up.
    clip->AnimatePosition("", {{0.0f, {0.0f, 0.4f, 0.0f}}, {1.0f, {0.0f, 0.6f, 0.0f}}, {2.0f, {0.0f, 0.4f, 0.0f}}});
    clip->AnimateRotation("", {{0.0f, {0, 0, -4}}, {1.0f, {0, 0, 4}}, {2.0f, {0, 0, -4}}});
    return clip;
}

}  // namespace

void DemoForge::Start() { StartRoutine(AutoStrike()); }

// Waits before it strikes, so with the default interval the first strike comes about 0.5 s after
// Start. The interval is read again on each pass, so a change takes effect at the next wait. The
// loop has no exit of its own.
Routine DemoForge::AutoStrike() {
    while (true) {
        co_await WaitForSeconds{autoStrikeInterval};
        Strike();
    }
}

// Counts the strike first, so a failure still shows on the label and in the log. The weapon,
// sparks and counter are optional: a missing one is skipped and the roll still counts.
void DemoForge::Strike() {
    ++strikes;
    // The roll is spread over 0 to 100, which makes the threshold a percentage: 85.4 strikes in
    // 100 succeed on average.
    const bool success = Random::Range(0.0f, 100.0f) < 85.4f;
    if (success) {
        ++successes;
        ++level;
        if (weapon) {
            weapon->set_sprite(WeaponSprite(level));
            weapon->transform()->set_localScale({1.0f, 1.0f, 1.0f});
            // Two Yoyo loops go out to 1.15 and back again, 0.12 s each way, so the punch ends
            // after 0.24 s, before the next automatic strike at the default interval.
            DOScale(weapon->transform(), 1.15f, 0.12f).SetLoops(2, LoopType::Yoyo);
        }
        if (sparks) sparks->Play();
    }
    if (counter) counter->SetParam("value", std::to_string(strikes));
    Log::Info("Strike {} at frame {}: {}", strikes, Time::frameCount(), success ? "success" : "failure");
}

// Strike raises successes and level together, so the two numbers agree unless other code writes
// one of these public fields.
std::string DemoForge::Summary() const {
    return fmt::format("{} strikes, {} successes, weapon level {} after {} frames ({:.2f} s)", strikes, successes,
                       level, Time::frameCount(), Time::time());
}

void DemoScene::Register() {
    // The function captures nothing and creates its objects afresh, so a second run does not
    // depend on anything left from the first.
    Runtime::instance()->RegisterScene(kName, [] {
        auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
        // The size is half the view's height, so 5 gives the 10 units that the wall is scaled to
        // cover.
        camera->orthographicSize = 5.0f;

        // The forge, in the world.
        GameObject* forge = GameObject::Create("Forge");
        auto* wall = GameObject::Create("Wall", forge->transform())->AddComponent<SpriteRenderer>();
        wall->set_sprite(Resources::Load<Sprite>("Sprites/Background/Wall"));
        if (const auto& picture = wall->sprite()) {
            // Cover the whole view: 10 units high, 9:16 wide.
            const Rect r = picture->rect();
            // Takes the larger of the two scales, so the picture covers both directions and spills
            // over in one. For 1000 by 1000 pixels at 100 pixels per unit the width needs 0.5625
            // and the height 1.0, so 1.0 is used. The width 5.625 is 10 * 9 / 16.
            const float scale =
                std::max(5.625f * picture->pixelsPerUnit() / r.width, 10.0f * picture->pixelsPerUnit() / r.height);
            wall->transform()->set_localScale({scale, scale, 1.0f});
        }
        // Sorting orders run from back to front: the wall at -10, the weapon at 5 and the sparks
        // at 10.
        wall->set_sortingOrder(-10);
        GameObject* anvil = GameObject::Create("Anvil", forge->transform());
        anvil->transform()->set_localPosition({0.0f, -1.6f, 0.0f});
        anvil->AddComponent<SpriteRenderer>()->set_sprite(Resources::Load<Sprite>("Sprites/Background/Anvil"));

        GameObject* weaponObject = GameObject::Create("Weapon", forge->transform());
        auto* weapon = weaponObject->AddComponent<SpriteRenderer>();
        weapon->set_sprite(WeaponSprite(0));
        weapon->set_sortingOrder(5);
        weaponObject->transform()->set_localScale({1.6f, 1.6f, 1.0f});
        auto* animator = weaponObject->AddComponent<Animator>();
        animator->AddState("Idle", BobClip());
        animator->Play("Idle");

        GameObject* sparkObject = GameObject::Create("Sparks", forge->transform());
        sparkObject->transform()->set_localPosition({0.0f, 0.3f, 0.0f});
        auto* sparks = sparkObject->AddComponent<ParticleSystem>();
        sparks->looping = false;
        sparks->duration = 0.2f;
        sparks->emission.rateOverTime = 0.0f;
        // With no steady rate and no looping, this burst is the whole effect: 24 sparks at the
        // start of each Play.
        sparks->emission.bursts.push_back({.time = 0.0f, .count = 24});
        sparks->startLifetime = {0.4f, 0.8f};
        sparks->startSpeed = {2.0f, 5.0f};
        sparks->startSize = {0.15f, 0.35f};
        sparks->startColor = {Color{1.0f, 0.8f, 0.3f, 1.0f}, Color{1.0f, 0.5f, 0.1f, 1.0f}};
        sparks->gravityModifier = 0.6f;
        sparks->shape.type = ParticleShape::Circle;
        sparks->shape.radius = 0.3f;
        sparks->colorOverLifetime = {Color{1, 1, 1, 1}, Color{1, 0.4f, 0.1f, 0}};
        sparks->sprite = Resources::Load<Sprite>("Sprites/Effects/Spark");
        sparks->blend = BlendMode::Additive;
        sparks->set_sortingOrder(10);

        auto* demo = weaponObject->AddComponent<DemoForge>();
        // The counter stays unset until the canvas is built further down; Strike checks for that.
        demo->weapon = weapon;
        demo->sparks = sparks;

        // The canvas over it.
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->rectTransform()->Stretch();
        Transform* ui = canvas->transform();

        GameObject* header = MakeImage("Header", ui, "Sprites/UI/Panel", {0.5f, 1.0f}, {0, -190}, {960, 280}, true);
        MakeLabel("Title", header->transform(), "DemoTitle", 96, kGold, {0.5f, 0.5f}, {0, 50}, {900, 120});
        MakeLabel("Subtitle", header->transform(), "DemoSubtitle", 40, kParchment, {0.5f, 0.5f}, {0, -60}, {900, 70});

        demo->counter = MakeLabel("Counter", ui, "DemoStrike", 54, kParchment, {0.5f, 1.0f}, {0, -400}, {900, 80});
        // Fills the label's parameter before the first strike, which then replaces it with the
        // strike count.
        demo->counter->SetParam("value", "0");

        GameObject* buttonObject =
            MakeImage("StrikeButton", ui, "Sprites/UI/Button", {0.5f, 0.0f}, {0, 420}, {560, 180}, true);
        auto* button = buttonObject->AddComponent<Button>();
        // The listener keeps a plain pointer, so the DemoForge must live as long as the button can
        // be clicked.
        button->onClick.AddListener([demo] { demo->Strike(); });
        MakeLabel("Label", buttonObject->transform(), "DemoButton", 64, Color::White(), {0.5f, 0.5f}, {0, 6},
                  {520, 140});

        GameObject* toggleObject =
            MakeImage("LanguageToggle", ui, "Sprites/UI/ButtonBlue", {0.5f, 0.0f}, {0, 200}, {620, 130}, true);
        auto* toggle = toggleObject->AddComponent<Toggle>();
        // Shows the current language without raising the change event, so building the scene does
        // not itself set a language. A language other than Korean shows as off, and switching off
        // later selects English.
        toggle->SetIsOnWithoutNotify(Localization::currentLanguage() == "Korean");
        toggle->onValueChanged.AddListener(
            [](bool korean) { Localization::SetLanguage(korean ? "Korean" : "English"); });
        MakeLabel("Label", toggleObject->transform(), "DemoLanguage", 46, Color::White(), {0.5f, 0.5f}, {0, 4},
                  {580, 110});
    });
}
