/*
 * Builds the forging screen: the forge pictures and particle effects in the world, the camera's
 * rig, the texts and panels on the canvas, and the new-record panel. BuildForgeScreen drives it
 * all, using small helpers that each create one object, and hands the results to
 * HammerEffectManager, SwordUpgradeSuccessTouch_Panel and UpgradeTabManager as references.
 * Controls placed by other builders are found by name, so they must already exist to be moved or
 * wired. In particular it belongs after BuildForgingRules, which creates its own ForgeScreen
 * object without looking for an existing one.
 */
#include <memory>
#include <string>

#include "effects/effect_text.h"
#include "engine/drawing/camera.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/motion/animation_clip.h"
#include "engine/motion/animator.h"
#include "engine/motion/particle_system.h"
#include "engine/motion/rigidbody2d.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/toggle.h"
#include "forging/attempt/upgrade_button.h"
#include "forging/screen/camera_manager.h"
#include "forging/screen/hammer_effect_manager.h"
#include "forging/screen/sword_upgrade_success_touch_panel.h"
#include "forging/screen/upgrade_tab_manager.h"
#include "scene/forge_layout.h"
#include "scene/forge_screen_layout.h"
#include "scene/scene_builders.h"

using namespace Engine;

namespace {

// The screen's palette: warm parchment labels on dark outlines, gold for amounts.
constexpr Color kLabelColor{0.97f, 0.94f, 0.88f, 1.0f};
constexpr Color kGoldColor{1.0f, 0.85f, 0.35f, 1.0f};
constexpr Color kEdge{0.0f, 0.0f, 0.0f, 0.75f};

// Sorting orders of the world: background, then the darkening shadow, the actors, effects.
constexpr int kWallOrder = -100;
constexpr int kFloorOrder = -90;
constexpr int kFurnaceOrder = -80;
constexpr int kGroundShadowOrder = -70;
constexpr int kAnvilOrder = -60;
// BuildForgingRules sorts the weapon's picture at 10 and the hearts at 20 to 22. The god ray at 1
// and the darkening at 3 therefore fall between the anvil and the weapon, and the effects at 30
// land in front of them. The darkening also covers the god ray.
constexpr int kGodRayOrder = 1;
constexpr int kFadeShadowOrder = 3;
constexpr int kEffectOrder = 30;

// Costume effect sets (EnvVar::costumeEffectIndex runs from 0 to 11).
constexpr int kEffectSets = 12;

SpriteRenderer* AddSprite(GameObject* go, const char* path, int order) {
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->set_sprite(Resources::Load<Sprite>(path));
    renderer->set_sortingOrder(order);
    return renderer;
}

// Applies one scale to both width and height. A caller that needs an uneven stretch sets the local
// scale again afterwards, as the floor and the darkening do.
GameObject* WorldPicture(const char* name, Transform* parent, const char* path, int order, Vector3 position,
                         float scale) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->set_localPosition(position);
    go->transform()->set_localScale({scale, scale, 1.0f});
    AddSprite(go, path, order);
    return go;
}

// Creates an empty text for a manager to fill; AddTermText is the variant for fixed, translated
// wording. The position is that of the box's centre, measured from the anchor.
Text* AddText(Transform* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size, int fontSize,
              Color color, TextAnchor alignment = TextAnchor::MiddleCenter) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, {0.5f, 0.5f}, position, size);
    auto* text = go->AddComponent<Text>();
    text->set_fontSize(fontSize);
    text->set_fontStyle(FontStyle::Bold);
    text->set_color(color);
    text->set_alignment(alignment);
    text->set_wrap(false);
    text->set_bestFit(true);
    // With wrapping off, long text shrinks to fit its box instead of breaking into lines. The
    // floor is half the font size in whole numbers, so 54 may shrink to 27.
    text->set_bestFitMinSize(fontSize / 2);
    text->SetOutline(kEdge, 3.0f);
    // Lets a touch on the text reach the control behind it.
    text->set_raycastTarget(false);
    return text;
}

Text* AddTermText(Transform* parent, const char* name, const char* term, Vector2 anchor, Vector2 position, Vector2 size,
                  int fontSize, Color color, TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text* text = AddText(parent, name, anchor, position, size, fontSize, color, alignment);
    // The LocalizedText goes on the same object as the Text, after it, since it needs a Text to
    // write the translated term to.
    text->gameObject()->AddComponent<LocalizedText>()->SetTerm(term);
    return text;
}

// Sliced drawing keeps a frame's borders intact at whatever size is asked for. Icons and glows
// made through here are switched to Simple by the caller, because they should scale as a whole
// picture. Touches pass through the panel unless the caller turns them on.
Image* AddPanel(Transform* parent, const char* name, const char* sprite, Vector2 anchor, Vector2 position, Vector2 size,
                Color tint = Color::White()) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, {0.5f, 0.5f}, position, size);
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    image->type = Image::Type::Sliced;
    image->set_color(tint);
    image->set_raycastTarget(false);
    return image;
}

// Re-anchors a control that another builder has placed. Both anchors go to the same point, so the
// control keeps its size and the position becomes an offset from that point. A missing screen or
// path, or an object without a RectTransform, is skipped silently, so a renamed control simply
// stays where it was.
void MoveUI(Transform* screen, const char* path, Vector2 anchor, Vector2 position) {
    if (screen == nullptr) return;
    if (Transform* found = screen->Find(path)) {
        if (RectTransform* rect = found->gameObject()->rectTransform()) {
            rect->set_anchorMin(anchor);
            rect->set_anchorMax(anchor);
            rect->set_anchoredPosition(position);
        }
    }
}

// --- Effects ------------------------------------------------------------------------------

// The hue of a costume effect set, spread around the colour wheel from forge orange.
Color SetColor(int set, float alpha = 1.0f) {
    // The table's length is tied to kEffectSets, so adding a set also needs a new row here.
    static constexpr Color kHues[kEffectSets] = {
        {1.0f, 0.62f, 0.2f, 1.0f}, {0.45f, 0.8f, 1.0f, 1.0f},  {0.6f, 1.0f, 0.45f, 1.0f}, {1.0f, 0.4f, 0.4f, 1.0f},
        {0.8f, 0.5f, 1.0f, 1.0f},  {1.0f, 0.95f, 0.5f, 1.0f},  {0.4f, 1.0f, 0.9f, 1.0f},  {1.0f, 0.5f, 0.85f, 1.0f},
        {0.7f, 0.85f, 1.0f, 1.0f}, {1.0f, 0.75f, 0.45f, 1.0f}, {0.55f, 0.6f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
    };
    // The remainder wraps large set numbers, so 13 takes the hue of set 1; a negative set would
    // index outside the table. The alpha in the table is replaced by the argument: SetColor(1,
    // 0.6f) is the light blue at 60 percent.
    Color c = kHues[set % kEffectSets];
    c.a = alpha;
    return c;
}

// Gives a system that emits nothing yet: it does not loop and its steady rate is zero, so the
// caller must add a burst or a rate. These are starting values, and several callers replace the
// blend, the looping or the sorting order.
ParticleSystem* AddParticles(const char* name, Transform* parent, Vector3 position, const char* sprite) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->set_localPosition(position);
    auto* system = go->AddComponent<ParticleSystem>();
    system->sprite = Resources::Load<Sprite>(sprite);
    system->blend = BlendMode::Additive;
    system->set_sortingOrder(kEffectOrder);
    system->looping = false;
    system->emission.rateOverTime = 0.0f;
    // Runs on real time, so slowing or stopping the game's time scale does not slow the effect.
    system->useUnscaledTime = true;
    return system;
}

// A one-shot burst of count particles flying out of a disc.
ParticleSystem* Burst(const char* name, Transform* parent, Vector3 position, const char* sprite, int count,
                      FloatRange speed, FloatRange size, FloatRange life, ColorRange color) {
    ParticleSystem* system = AddParticles(name, parent, position, sprite);
    system->duration = 0.5f;
    // The whole burst leaves at time zero; the duration of 0.5 s spreads nothing out.
    system->emission.bursts.push_back({0.0f, count});
    system->shape.type = ParticleShape::Circle;
    system->shape.radius = 0.15f;
    system->startSpeed = speed;
    system->startSize = size;
    system->startLifetime = life;
    system->startColor = color;
    // A random turn for each particle hides the fact that they share one picture.
    system->startRotation = {0.0f, 360.0f};
    // White leaves the start colour as it is while the alpha falls to zero, so particles fade out
    // instead of vanishing at the end of their life.
    system->colorOverLifetime = {Color::White(), Color{1.0f, 1.0f, 1.0f, 0.0f}};
    system->sizeOverLifetime = {1.0f, 0.3f};
    // The cap equals the burst, so a caller that adds a further burst or a rate has to raise it
    // too.
    system->set_maxParticles(count);
    return system;
}

// Fills the manager's effect lists by position: entry i of each per-set list belongs to costume
// set i, and the success list is indexed by band. Sets without an effect get a null entry, so
// whoever reads the ground or special lists must check for null. Both points are used as local
// positions under root.
void BuildEffects(HammerEffectManager& effects, Transform* root, Vector3 anvilTop, Vector3 weapon) {
    for (int set = 0; set < kEffectSets; ++set) {
        const std::string n = std::to_string(set);
        // Charging: embers rising round the weapon while the gauge sweeps.
        ParticleSystem* charging = AddParticles(("Charging" + n).c_str(), root, weapon, "Sprites/Effects/Ember");
        charging->looping = true;
        charging->duration = 1.0f;
        // At 40 a second and 0.5 to 0.9 s of life, between 20 and 36 embers are alive at once, so
        // the cap of 64 does not cut the stream.
        charging->emission.rateOverTime = 40.0f;
        charging->shape.type = ParticleShape::Circle;
        charging->shape.radius = 1.1f;
        // Embers start in the outer fifth of the disc, which leaves the middle, where the weapon
        // is, clear.
        charging->shape.radiusThickness = 0.2f;
        charging->startSpeed = {0.3f, 0.8f};
        charging->startSize = {0.08f, 0.2f};
        charging->startLifetime = {0.5f, 0.9f};
        charging->startColor = {SetColor(set), Color::White()};
        // Negative gravity makes the embers drift upward.
        charging->gravityModifier = -0.05f;
        charging->colorOverLifetime = {Color::White(), Color{1.0f, 1.0f, 1.0f, 0.0f}};
        charging->set_maxParticles(64);
        // A looping effect would run without end, so it starts switched off, and whoever uses it
        // must activate the object first.
        charging->gameObject()->SetActive(false);
        effects.chargingEffects.emplace_back(charging);

        // Perfect charging: a ring of stars drawn in to the weapon.
        effects.perfectChargingEffects.emplace_back(Burst(("PerfectCharging" + n).c_str(), root, weapon,
                                                          "Sprites/Effects/Star", 24, {-2.5f, -1.5f}, {0.2f, 0.4f},
                                                          {0.6f, 0.8f}, {SetColor(set), Color::White()}));

        // Ground dust on the anvil for the heavier sets; the light ones have none.
        if (set % 3 != 0) {
            ParticleSystem* ground = Burst(("Ground" + n).c_str(), root, anvilTop, "Sprites/Effects/Smoke", 10,
                                           {0.6f, 1.4f}, {0.4f, 0.8f}, {0.4f, 0.7f}, {SetColor(set, 0.6f)});
            // Replaces the disc that Burst set up: at 80 degrees the cone is almost flat, so the
            // dust spreads sideways.
            ground->shape.type = ParticleShape::Cone;
            ground->shape.angle = 80.0f;
            // Smoke has to veil what is behind it; additive blending would make it glow.
            ground->blend = BlendMode::Alpha;
            effects.groundEffects.emplace_back(ground);
        } else {
            // Sets 0, 3, 6 and 9 come here. The null keeps the later sets at their own index.
            effects.groundEffects.emplace_back(nullptr);
        }

        // A special flash for the sets above the first few.
        if (set >= 4) {
            ParticleSystem* special = Burst(("SpecialHit" + n).c_str(), root, weapon, "Sprites/Effects/Ring", 3, {0.0f},
                                            {1.5f, 3.0f}, {0.4f, 0.6f}, {SetColor(set)});
            // Replaces the shrinking that Burst sets: with no speed, the rings stay in place and
            // widen. One that starts at size 1.5 grows from 0.6 to 2.4.
            special->sizeOverLifetime = {0.4f, 1.6f};
            special->gameObject()->SetActive(false);
            effects.specialHitEffects.emplace_back(special);
        } else {
            // Holds the places of sets 0 to 3, so that set 4 is found at index 4.
            effects.specialHitEffects.emplace_back(nullptr);
        }
    }

    effects.hitEffect = Burst("Hit", root, anvilTop, "Sprites/Effects/Spark", 18, {2.0f, 4.0f}, {0.15f, 0.3f},
                              {0.25f, 0.45f}, {Color{1.0f, 0.8f, 0.3f, 1.0f}, Color::White()});
    // The same sparks as the ordinary hit, but 40 instead of 18, and faster, larger and longer
    // lived, so a perfect blow reads as stronger.
    effects.perfectHitEffect = Burst("PerfectHit", root, anvilTop, "Sprites/Effects/Spark", 40, {3.0f, 6.0f},
                                     {0.2f, 0.4f}, {0.35f, 0.6f}, {Color{1.0f, 0.9f, 0.5f, 1.0f}, Color::White()});
    effects.upgradeFailedEffect = Burst("UpgradeFailed", root, weapon, "Sprites/Effects/Shard", 16, {1.5f, 3.0f},
                                        {0.15f, 0.3f}, {0.5f, 0.8f}, {Color{0.6f, 0.6f, 0.65f, 1.0f}});
    // Pulls the shards down after they fly out, so they fall like broken pieces.
    effects.upgradeFailedEffect->gravityModifier = 0.4f;
    effects.upgradeFailedEffect->blend = BlendMode::Alpha;

    // The god ray behind the weapon of a new record: a slowly breathing beam.
    ParticleSystem* ray = AddParticles("GodRay", root, weapon, "Sprites/Effects/GodRay");
    ray->looping = true;
    ray->duration = 1.0f;
    // Three beams a second living 1.5 s each means four or five overlap at a time. As one fades
    // the next has already started, which gives the slow breathing; the cap of 8 leaves room to
    // spare.
    ray->emission.rateOverTime = 3.0f;
    // Zero radius and zero speed pin the beams to the weapon; they differ only in size and turn.
    ray->shape.radius = 0.0f;
    ray->startSpeed = {0.0f};
    ray->startSize = {5.0f, 6.0f};
    ray->startLifetime = {1.5f};
    ray->startRotation = {-20.0f, 20.0f};
    ray->startColor = {Color{1.0f, 0.95f, 0.7f, 0.5f}};
    ray->colorOverLifetime = {Color::White(), Color{1.0f, 1.0f, 1.0f, 0.0f}};
    ray->set_sortingOrder(kGodRayOrder);
    ray->set_maxParticles(8);
    ray->gameObject()->SetActive(false);
    effects.godRayEffect = ray;

    // Success bursts, one per band of 30 levels: more, larger and brighter each band.
    static constexpr Color kBands[5] = {{1.0f, 0.85f, 0.4f, 1.0f},
                                        {0.5f, 0.9f, 1.0f, 1.0f},
                                        {0.75f, 0.55f, 1.0f, 1.0f},
                                        {1.0f, 0.45f, 0.35f, 1.0f},
                                        {1.0f, 1.0f, 0.85f, 1.0f}};
    for (int band = 0; band < 5; ++band) {
        const auto step = static_cast<float>(band);
        const std::string name = "UpgradeSuccess" + std::to_string(band);
        // Band 0 throws 16 stars at speeds of 1.5 to 3.0 and sizes up to 0.35; band 4 throws 48 at
        // 3.5 to 6.2 and sizes up to 0.67.
        ParticleSystem* burst = Burst(name.c_str(), root, weapon, "Sprites/Effects/Star", 16 + band * 8,
                                      {1.5f + step * 0.5f, 3.0f + step * 0.8f}, {0.2f, 0.35f + step * 0.08f},
                                      {0.5f, 0.9f}, {kBands[band], Color::White()});
        // The glow is a child of the burst, so activating or deactivating the burst's object takes
        // the glow with it.
        GameObject* sun = GameObject::Create("Sunburst", burst->transform());
        auto* glow = sun->AddComponent<ParticleSystem>();
        glow->sprite = Resources::Load<Sprite>("Sprites/Effects/Sunburst");
        glow->blend = BlendMode::Additive;
        // One step behind the stars, so they stay visible in front of the glow.
        glow->set_sortingOrder(kEffectOrder - 1);
        glow->looping = false;
        glow->useUnscaledTime = true;
        glow->playOnAwake = true;
        glow->duration = 0.5f;
        glow->emission.rateOverTime = 0.0f;
        glow->emission.bursts.push_back({0.0f, 1});
        glow->shape.radius = 0.0f;
        glow->startSpeed = {0.0f};
        glow->startSize = {2.5f + step * 0.5f};
        glow->startLifetime = {0.6f};
        // Over its 0.6 s of life the single glow turns by 36 degrees.
        glow->angularVelocity = {60.0f};
        glow->startColor = {kBands[band]};
        glow->colorOverLifetime = {Color::White(), Color{1.0f, 1.0f, 1.0f, 0.0f}};
        // The factor applies to the start size: in band 0 the glow grows from 1.5 to 3.25 units,
        // in band 4 from 2.7 to 5.85.
        glow->sizeOverLifetime = {0.6f, 1.3f};
        glow->set_maxParticles(1);
        // Asleep until a success wakes it: the glow plays whenever its object wakes.
        burst->gameObject()->SetActive(false);
        effects.upgradeSuccessEffect.emplace_back(burst);
    }

    // The shield over a protected weapon.
    GameObject* shield = WorldPicture("ProtectEffect", root, "Sprites/Effects/Shield", kEffectOrder, weapon, 0.95f);
    shield->GetComponent<SpriteRenderer>()->set_color(Color{0.7f, 0.9f, 1.0f, 0.85f});
    // Built once and kept hidden; the manager holds the object itself, so showing it is a matter
    // of activating it.
    shield->SetActive(false);
    effects.protectEffectObject = shield;
}

// The darkening of a perfect charge: over the whole forge behind the actors. It hangs from
// the camera, so that the record zoom and the shake never uncover an edge.
void CoverTheView(HammerEffectManager& effects, Camera* camera) {
    // Without a camera the darkening hangs from the effects object instead, so fadeShadow is set
    // either way.
    Transform* parent = camera != nullptr ? camera->transform() : effects.transform();
    GameObject* shade = WorldPicture("FadeShadow", parent, "Sprites/UI/White", kFadeShadowOrder, Vector3::Zero(), 1.0f);
    // The white picture is 8 pixels, 0.08 units: 200 times that is twice the view's height.
    shade->transform()->set_localScale({200.0f, 200.0f, 1.0f});
    auto* shadeRenderer = shade->GetComponent<SpriteRenderer>();
    // Starts black but fully transparent, so the object can stay active unseen until its alpha is
    // raised.
    shadeRenderer->set_color(Color{0.0f, 0.0f, 0.0f, 0.0f});
    effects.fadeShadow = shadeRenderer;
}

// --- The new-record panel -------------------------------------------------------------

std::shared_ptr<AnimationClip> PulseClip(const char* name, const char* path) {
    auto clip = std::make_shared<AnimationClip>(name, 1.2f, true);
    // Starts and ends at the same scale, so the 1.2 s loop has no jump, with a peak of 8 percent
    // halfway. The path is the name of a child below the Animator's object, so renaming that child
    // stops the pulse.
    clip->AnimateScale(path, {{0.0f, {1.0f, 1.0f, 1.0f}}, {0.6f, {1.08f, 1.08f, 1.0f}}, {1.2f, {1.0f, 1.0f, 1.0f}}});
    return clip;
}

// Builder for the template registered in BuildForgeScreen. It sets no sprite, because the picture
// depends on the weapon being shown; whoever creates one must supply it.
GameObject* BuildFlyingPicture(Transform* parent) {
    GameObject* go = GameObject::CreateUI(SwordUpgradeSuccessTouch_Panel::kFlyingPictureTemplate, parent);
    go->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 220.0f});
    go->AddComponent<Image>()->set_raycastTarget(false);
    // With gravity off, the body moves only by what is applied to it and does not fall away by
    // itself.
    go->AddComponent<Rigidbody2D>()->gravityScale = 0.0f;
    return go;
}

// Creates the panel with its children first, then the component that refers to them, and hides it
// last. Siblings are drawn in the order they are created, so the weapon's picture, made after the
// sunburst at the same spot, lies in front of it. The collection button is passed in because the
// panel needs it as a reference.
SwordUpgradeSuccessTouch_Panel* BuildRecordPanel(Transform* canvas, GameObject* collectionButton) {
    GameObject* panel = GameObject::CreateUI("UpgradeSuccessTouchPanel", canvas);
    panel->rectTransform()->Stretch();
    auto* shade = panel->AddComponent<Image>();
    shade->set_sprite(Resources::Load<Sprite>("Sprites/UI/White"));
    shade->set_color(Color{0.02f, 0.01f, 0.0f, 0.88f});
    // The button sits on the full-canvas shade, and the children let touches through, so a touch
    // anywhere on the panel reaches Touched.
    auto* touch = panel->AddComponent<Button>();

    Image* sun = AddPanel(panel->transform(), "Sunburst", "Sprites/Effects/Sunburst", {0.5f, 0.5f}, {0.0f, 187.0f},
                          {760.0f, 760.0f}, Color{1.0f, 0.85f, 0.45f, 0.8f});
    // AddPanel slices its picture; the rays must scale as a whole.
    sun->type = Image::Type::Simple;
    AddTermText(panel->transform(), "Title", "NewRecordTitle", {0.5f, 0.5f}, {0.0f, 560.0f}, {900.0f, 130.0f}, 96,
                kGoldColor);
    GameObject* picture = GameObject::CreateUI("SwordImage", panel->transform());
    picture->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 187.0f}, {440.0f, 440.0f});
    auto* image = picture->AddComponent<Image>();
    image->set_raycastTarget(false);
    Text* name =
        AddText(panel->transform(), "SwordName", {0.5f, 0.5f}, {0.0f, -110.0f}, {960.0f, 110.0f}, 64, kLabelColor);
    AddTermText(panel->transform(), "TouchToClose", "TouchToClose", {0.5f, 0.5f}, {0.0f, -330.0f}, {800.0f, 80.0f}, 48,
                Color{0.85f, 0.8f, 0.7f, 1.0f});

    auto* states = panel->AddComponent<Animator>();
    // Both states play the same pulse on the same child; they differ in name, so either can be
    // asked for.
    states->AddState("TouchToCloseAnimation", PulseClip("TouchToCloseAnimation", "TouchToClose"));
    states->AddState("TouchToCloseAnimationForHammer", PulseClip("TouchToCloseAnimationForHammer", "TouchToClose"));

    auto* record = panel->AddComponent<SwordUpgradeSuccessTouch_Panel>();
    record->swordNameText = name;
    record->swordImage = image;
    record->collectionButton = collectionButton;
    touch->onClick.AddListener(record, &SwordUpgradeSuccessTouch_Panel::Touched);
    // Hidden once the references and the listener are in place, so a later activation finds a
    // complete panel.
    panel->SetActive(false);
    return record;
}

}  // namespace

// Builds in the order its parts depend on each other: the effects before the camera is moved to
// its rig, the sale button's new place before its price, the collection button before the record
// panel, and the tab manager last, when the texts it refers to exist. The camera may be null; the
// canvas must not be.
void BuildForgeScreen(GameSceneContext& ctx) {
    Resources::RegisterTemplate(SwordUpgradeSuccessTouch_Panel::kFlyingPictureTemplate, BuildFlyingPicture);

    // The forge behind the weapon: the view is 10 units high and 5.6 wide; the wall covers
    // it with room for the record zoom's offset and the shake.
    GameObject* forge = GameObject::Create("Forge", ctx.world);
    WorldPicture("Wall", forge->transform(), "Sprites/Background/Wall", kWallOrder, {0.0f, 0.0f, 0.0f}, 1.12f);
    GameObject* floor =
        WorldPicture("Floor", forge->transform(), "Sprites/Background/Floor", kFloorOrder, ForgeLayout::kFloor, 1.12f);
    // WorldPicture scales evenly, so the height is stretched separately here.
    floor->transform()->set_localScale({1.12f, ForgeLayout::kFloorHeightScale, 1.0f});
    WorldPicture("Furnace", forge->transform(), "Sprites/Background/Furnace", kFurnaceOrder, ForgeLayout::kFurnace,
                 0.8f);
    WorldPicture("Shadow", forge->transform(), "Sprites/Background/Shadow", kGroundShadowOrder,
                 ForgeLayout::kGroundShadow, 1.6f);
    WorldPicture("Anvil", forge->transform(), "Sprites/Background/Anvil", kAnvilOrder, ForgeLayout::kAnvil,
                 ForgeLayout::kAnvilScale);

    GameObject* effectsObject = GameObject::Create("HammerEffects", ctx.world);
    auto* effects = effectsObject->AddComponent<HammerEffectManager>();
    // The effects object is left at its default place under the world, so the layout's points
    // serve directly as local positions. Hits and dust start at the blow point, the rest at the
    // weapon.
    BuildEffects(*effects, effectsObject->transform(), ForgeLayout::kBlowPoint, ForgeLayout::kWeapon);
    CoverTheView(*effects, ctx.camera);

    // The camera hangs from a rig that carries its horizontal offset.
    if (ctx.camera != nullptr) {
        GameObject* rig = GameObject::Create("CameraRig");
        // The second argument keeps the camera where it stands in the world while its parent
        // changes. The darkening, already a child of the camera, moves along with it.
        ctx.camera->transform()->SetParent(rig->transform(), true);
        ctx.camera->orthographicSize = CameraManager::kBaseSize;
        ctx.camera->gameObject()->AddComponent<CameraManager>();
    }

    // --- The screen's texts, portrait 1080 x 1920 ----------------------------------------
    Transform* screen = ctx.canvas->Find("ForgeScreen");
    // BuildForgingRules normally provides this object. If it is absent, one is made so the texts
    // still have a parent, though the controls looked up by name will then be missing.
    if (screen == nullptr) {
        GameObject* created = GameObject::CreateUI("ForgeScreen", ctx.canvas);
        created->rectTransform()->Stretch();
        screen = created->transform();
    }
    // Every control of the screen, whichever builder places it, follows the canvas's size.
    if (screen->gameObject()->GetComponent<ForgeScreenLayout>() == nullptr) {
        screen->gameObject()->AddComponent<ForgeScreenLayout>();
    }

    // Name and level on a plate under the counters.
    Image* plate =
        AddPanel(screen, "NamePlate", "Sprites/UI/NamePlate", {0.5f, 1.0f}, {0.0f, -220.0f}, {760.0f, 120.0f});
    // Between the edges with the settings button's room on either side, so that on a
    // narrower canvas (a larger UI scale) the plate narrows rather than runs under it.
    plate->rectTransform()->set_anchorMin({0.0f, 1.0f});
    plate->rectTransform()->set_anchorMax({1.0f, 1.0f});
    // With the anchors at both edges, this width is a difference from the parent's: -320 gives 760
    // on a canvas 1080 wide and 640 on one 960 wide.
    plate->rectTransform()->set_sizeDelta({760.0f - 1080.0f, 120.0f});
    Text* name =
        AddText(plate->transform(), "SwordNameText", {0.5f, 0.5f}, {0.0f, 2.0f}, {700.0f, 96.0f}, 54, kLabelColor);
    name->rectTransform()->set_anchorMin({0.0f, 0.5f});
    name->rectTransform()->set_anchorMax({1.0f, 0.5f});
    // The name follows the plate in the same way, 60 narrower than it: 700 on a plate of 760. If
    // the plate narrows, best fit shrinks a long name into what is left.
    name->rectTransform()->set_sizeDelta({-60.0f, 96.0f});

    // The chance range and the price of the next attempt.
    Image* info = AddPanel(screen, "AttemptInfo", "Sprites/UI/Panel", {0.5f, 1.0f}, {0.0f, -350.0f}, {760.0f, 120.0f},
                           Color{1.0f, 1.0f, 1.0f, 0.9f});
    AddTermText(info->transform(), "ChanceLabel", "UpgradeChanceLabel", {0.0f, 1.0f}, {190.0f, -32.0f}, {340.0f, 50.0f},
                36, kLabelColor);
    // The three boxes meet edge to edge: the minimum spans 385 to 555, the tilde 555 to 589 and
    // the maximum 588 to 748. Aligning the minimum right and the maximum left keeps both close to
    // the tilde, however many digits they have.
    Text* minPercent = AddText(info->transform(), "MinPercentText", {0.0f, 1.0f}, {470.0f, -32.0f}, {170.0f, 54.0f}, 42,
                               Color::White(), TextAnchor::MiddleRight);
    AddText(info->transform(), "Tilde", {0.0f, 1.0f}, {572.0f, -32.0f}, {34.0f, 54.0f}, 42, kLabelColor)->set_text("~");
    Text* maxPercent = AddText(info->transform(), "MaxPercentText", {0.0f, 1.0f}, {668.0f, -32.0f}, {160.0f, 54.0f}, 42,
                               Color::White(), TextAnchor::MiddleLeft);
    AddTermText(info->transform(), "CostLabel", "UpgradeCostLabel", {0.0f, 0.0f}, {190.0f, 32.0f}, {340.0f, 50.0f}, 36,
                kLabelColor);
    Image* coin =
        AddPanel(info->transform(), "CoinIcon", "Sprites/UI/IconMoney", {0.0f, 0.0f}, {400.0f, 32.0f}, {48.0f, 48.0f});
    coin->type = Image::Type::Simple;
    // The box starts at 430, just past the coin, which ends at 424, and left alignment keeps the
    // amount next to it.
    Text* cost = AddText(info->transform(), "UpgradeCostGoldText", {0.0f, 0.0f}, {560.0f, 32.0f}, {260.0f, 54.0f}, 42,
                         Color::White(), TextAnchor::MiddleLeft);

    // The sale price over the sell button, on the right above the furnace.
    MoveUI(screen, "SellButton", {1.0f, 0.0f}, {-190.0f, 870.0f});
    // It goes with the button: at level 0 there is nothing to sell.
    Transform* sellButton = screen->Find("SellButton");
    Transform* saleParent = sellButton != nullptr ? sellButton : screen;
    const Vector2 saleAnchor = sellButton != nullptr ? Vector2{0.5f, 0.5f} : Vector2{1.0f, 0.0f};
    // Both cases give the same spot on screen: the button's centre is at height 870, and 140 above
    // it is the 1010 used without a button. Parented to the button, the price is hidden along with
    // it.
    const Vector2 salePosition = sellButton != nullptr ? Vector2{0.0f, 140.0f} : Vector2{-190.0f, 1010.0f};
    Image* sale = AddPanel(saleParent, "SalePrice", "Sprites/UI/Panel", saleAnchor, salePosition, {320.0f, 120.0f},
                           Color{1.0f, 1.0f, 1.0f, 0.9f});
    AddTermText(sale->transform(), "Label", "SellPriceLabel", {0.5f, 1.0f}, {0.0f, -30.0f}, {290.0f, 46.0f}, 32,
                kLabelColor);
    Text* salePrice =
        AddText(sale->transform(), "SellPriceText", {0.5f, 0.0f}, {0.0f, 36.0f}, {290.0f, 58.0f}, 44, kGoldColor);
    // The daily gems on the right, over the chimney, clear of the blacksmith's head.
    MoveUI(screen, "DailyGemButton", {1.0f, 0.0f}, {-175.0f, 1395.0f});

    // The collection button the record's picture flies into; the tab bar that follows
    // keeps it in the bottom row.
    Image* collection =
        AddPanel(screen, "CollectionButton", "Sprites/UI/TabButton", {0.5f, 0.0f}, {0.0f, 100.0f}, {200.0f, 170.0f});
    // The name Icon is the path that the clip below animates, so the two must change together.
    Image* collectionIcon = AddPanel(collection->transform(), "Icon", "Sprites/UI/IconCollection", {0.5f, 0.5f},
                                     {0.0f, 0.0f}, {110.0f, 110.0f});
    collectionIcon->type = Image::Type::Simple;
    auto* collectionStates = collection->gameObject()->AddComponent<Animator>();
    {
        // Swells quickly to 1.35 in 0.15 s and settles over the remaining 0.25 s. Unlike the
        // record panel's pulse, it does not ask to loop.
        auto clip = std::make_shared<AnimationClip>("CollectionAddedAnimation", 0.4f);
        clip->AnimateScale("Icon",
                           {{0.0f, {1.0f, 1.0f, 1.0f}}, {0.15f, {1.35f, 1.35f, 1.0f}}, {0.4f, {1.0f, 1.0f, 1.0f}}});
        collectionStates->AddState("CollectionAddedAnimation", clip);
    }

    // The panel goes on the canvas rather than in the forge screen and is created after it, so it
    // covers the whole screen when shown.
    SwordUpgradeSuccessTouch_Panel* record = BuildRecordPanel(ctx.canvas, collection->gameObject());

    auto* tab = screen->gameObject()->AddComponent<UpgradeTabManager>();
    tab->swordNameText = name;
    tab->sellPriceText = salePrice;
    tab->upgradeCostGoldText = cost;
    tab->minPercentText = minPercent;
    tab->maxPercentText = maxPercent;
    tab->upgradeSuccessTouchPanel = record->gameObject();
    // This control and the ones below come from other builders and are optional here: one that is
    // not found leaves its field untouched, so the names must match those builders exactly.
    if (Transform* hammer = screen->Find("UpgradeButton"))
        tab->upgradeButton = hammer->gameObject()->GetComponent<Image>();
    if (Transform* gauge = screen->Find("Gauge")) tab->graphRootObject = gauge->gameObject();
    if (Transform* sell = screen->Find("SellButton")) tab->sellButton = sell->gameObject();
    if (Transform* skip = screen->Find("SkipDirectionToggle")) {
        tab->skipDirectionToggle = skip->gameObject()->GetComponent<Toggle>();
    }
    // This text is looked up directly under the canvas, not under the forge screen like the
    // others.
    if (Transform* floating = ctx.canvas->Find("WeaponEffectText")) tab->percentEffectObject = floating->gameObject();
}
