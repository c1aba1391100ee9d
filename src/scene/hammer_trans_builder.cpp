/*
 * Builds the hammer transformation view under a given transform and wires its controls into the
 * HammerTransTab it adds there. Small helpers each create one kind of object, a label, a picture,
 * a burst, a price button or the floating result text, and return the component the tab needs.
 * Siblings draw in the order they are created, so the sequence of calls in BuildHammerTransView
 * also sets what covers what. The hammer picture, the bursts and the result text share kHammerY,
 * so they move together when it changes.
 */
#include <memory>

#include "base/math.h"
#include "effects/effect_text.h"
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
#include "progression/hammer/hammer_trans_tab.h"
#include "progression/hammer/ui_particle_graphic.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"

using namespace Engine;

namespace {

// Anchors are fractions of the parent, measured from its lower-left corner. Offsets from kTop are
// therefore negative to go down, those from kBottom positive to go up.
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kHammerSize{380.0f, 380.0f};
constexpr float kHammerY = 40.0f;  // above the view's centre, clear of the buttons
// Centred 150 above the lower edge, a button 250 tall spans 25 to 275 above it.
constexpr Vector2 kPriceButtonSize{400.0f, 250.0f};
// Used with both signs: a 400 wide button then spans 15 to 415 from the centre line, which leaves
// a gap of 30 between the two.
constexpr float kPriceButtonX = 215.0f;
constexpr float kPriceButtonBottom = 150.0f;  // centre of the buttons above the view's lower edge
constexpr Color kGold{1.0f, 0.86f, 0.45f, 1.0f};
constexpr Color kCyan{0.55f, 0.95f, 1.0f, 1.0f};

// Passes the term on to the UI style's label. A null term is for text that is not fixed here, such
// as a rate or a price.
Text* AddLabelAt(Transform* parent, const char* name, const char* term, Vector2 anchor, Vector2 position, Vector2 size,
                 int fontSize) {
    GameObject* go = GameObject::CreateUI(name, parent);
    // The pivot is the centre whatever the anchor, so position is where the label's middle goes:
    // 90 tall at -60 from the top, its upper edge lies 15 below the parent's.
    go->rectTransform()->Place(anchor, kCentre, position, size);
    return UiStyle::AddLabel(go, term, fontSize);
}

Image* AddPicture(Transform* parent, const char* name, const char* sprite, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(kCentre, kCentre, position, size);
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    image->preserveAspect = true;
    // Pictures take no touches, so the icon on a price button does not stand between the finger
    // and the button.
    image->set_raycastTarget(false);
    return image;
}

// A one-shot burst drawn on the canvas, in canvas units, switched off until played.
ParticleSystem* AddBurst(Transform* parent, const char* name, const char* sprite, int count, ColorRange colour) {
    // Sets what the four effects have in common; the callers add shape, speed, lifetime and size
    // to the system returned, and may override what is set here, as the smoke does with its blend.
    GameObject* go = GameObject::CreateUI(name, parent);
    // Centred on the hammer picture. The rect merely marks the spot: particles fly far beyond its
    // 10 units.
    go->rectTransform()->Place(kCentre, kCentre, {0.0f, kHammerY}, {10.0f, 10.0f});
    auto* system = go->AddComponent<ParticleSystem>();
    system->sprite = Resources::Load<Sprite>(sprite);
    system->blend = BlendMode::Additive;
    system->looping = false;
    system->duration = 0.5f;
    // No steady stream: the particles all come from the single burst at time zero.
    system->emission.rateOverTime = 0.0f;
    system->emission.bursts = {ParticleBurst{0.0f, count, 1, 0.01f}};
    system->startColor = colour;
    system->colorOverLifetime = {Color::White(), Color{1.0f, 1.0f, 1.0f, 0.0f}};
    // The result shows on a real-time wait; its effects keep that clock.
    system->useUnscaledTime = true;
    // The cap equals the burst's count. A lower one would cut the burst short, so both follow the
    // same argument.
    system->set_maxParticles(count);
    go->AddComponent<UiParticleGraphic>()->particles = system;
    go->SetActive(false);
    return system;
}

// The sparks that fly out of the hammer at every attempt.
ParticleSystem* AddSparks(Transform* parent) {
    ParticleSystem* sparks = AddBurst(parent, "UpgradeSparks", "Sprites/Effects/Spark", 28, {kCyan, kGold});
    sparks->shape.type = ParticleShape::Circle;
    // Well inside the hammer picture, which reaches 190 from its centre, so the sparks seem to
    // come out of the hammer itself.
    sparks->shape.radius = 90.0f;
    sparks->startSpeed = {260.0f, 520.0f};
    sparks->startLifetime = {0.5f, 0.9f};
    sparks->startSize = {26.0f, 54.0f};
    sparks->startRotation = {0.0f, 360.0f};
    return sparks;
}

// The glow that swells behind the hammer at every attempt.
ParticleSystem* AddGlow(Transform* parent) {
    ParticleSystem* glow =
        AddBurst(parent, "UpgradeGlow", "Sprites/Effects/Glow", 3, {Color{0.5f, 0.9f, 1.0f, 0.7f}, kGold});
    glow->shape.type = ParticleShape::Point;
    // Without speed the three glows stay where they start, and the swelling comes from
    // sizeOverLifetime alone.
    glow->startSpeed = 0.0f;
    glow->startLifetime = {0.8f, 1.0f};
    glow->startSize = {380.0f, 520.0f};
    // The smallest glow starts at 380 * 0.6 = 228, hidden behind the 380 wide hammer; the largest
    // ends at 520 * 1.2 = 624, well past its edges.
    glow->sizeOverLifetime = {0.6f, 1.2f};
    return glow;
}

// The stars of a success, the fastest of the four bursts; they shrink to 0.3 of their size while
// they fade.
ParticleSystem* AddSuccess(Transform* parent) {
    ParticleSystem* stars = AddBurst(parent, "SuccessParticle", "Sprites/Effects/Star", 40, {kCyan, Color::White()});
    stars->shape.type = ParticleShape::Circle;
    stars->shape.radius = 60.0f;
    stars->startSpeed = {300.0f, 700.0f};
    stars->startLifetime = {0.7f, 1.2f};
    stars->startSize = {30.0f, 70.0f};
    stars->angularVelocity = {-180.0f, 180.0f};
    stars->sizeOverLifetime = {1.0f, 0.3f};
    return stars;
}

// The smoke of a failure: slow, large puffs that grow as they fade, the reverse of the success
// stars.
ParticleSystem* AddFailure(Transform* parent) {
    ParticleSystem* smoke = AddBurst(parent, "FailedParticle", "Sprites/Effects/Smoke", 18,
                                     {Color{0.45f, 0.4f, 0.4f, 0.8f}, Color{0.9f, 0.25f, 0.2f, 0.8f}});
    // Replaces the additive blend from AddBurst, which can only brighten what lies behind; dark
    // grey smoke needs alpha blending to look dark.
    smoke->blend = BlendMode::Alpha;
    smoke->shape.type = ParticleShape::Circle;
    smoke->shape.radius = 80.0f;
    smoke->startSpeed = {80.0f, 220.0f};
    smoke->startLifetime = {0.8f, 1.3f};
    smoke->startSize = {80.0f, 150.0f};
    smoke->startRotation = {0.0f, 360.0f};
    smoke->sizeOverLifetime = {0.7f, 1.4f};
    smoke->gravityModifier = -10.0f;  // drifts up
    return smoke;
}

// A price button: its chance at the top, the currency's icon and the price below. The
// button plays the attempt's own sound, so it has no click.
struct PriceButton {
    // These point at components in the scene; the struct just carries them back to the caller and
    // owns nothing.
    Button* button = nullptr;
    Text* rate = nullptr;
    Text* price = nullptr;
};

PriceButton AddPriceButton(Transform* parent, const char* name, const char* sprite, const char* icon, float x) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(kBottom, kCentre, {x, kPriceButtonBottom}, kPriceButtonSize);
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    image->type = Image::Type::Sliced;
    PriceButton made;
    made.button = go->AddComponent<Button>();

    AddLabelAt(go->transform(), "ChanceLabel", "HammerTransChanceLabel", kTop, {0.0f, -40.0f}, {340.0f, 50.0f}, 34);
    made.rate = AddLabelAt(go->transform(), "RateText", nullptr, kTop, {0.0f, -100.0f}, {340.0f, 70.0f}, 56);
    AddPicture(go->transform(), "Icon", icon, {-110.0f, -62.0f}, {70.0f, 70.0f});
    // The box runs from 35 - 110 = -75 to 145, so it begins exactly where the 70 wide icon centred
    // at -110 ends. Widening either one makes them overlap.
    made.price = AddLabelAt(go->transform(), "PriceText", nullptr, kCentre, {35.0f, -62.0f}, {220.0f, 70.0f}, 50);
    return made;
}

// Makes two labels of the same size in the same place, a shadow and the text proper, and puts the
// effect that drives both on the text's object, not on their parent.
EffectText* AddResultText(Transform* parent) {
    GameObject* floating = GameObject::CreateUI("ResultEffectText", parent);
    floating->rectTransform()->Place(kCentre, kCentre, {0.0f, kHammerY + 40.0f}, {860.0f, 140.0f});
    auto text = [&floating](const char* name) {
        Text* t = AddLabelAt(floating->transform(), name, nullptr, kCentre, {0.0f, 0.0f}, {860.0f, 140.0f}, 84);
        t->set_fontStyle(FontStyle::Bold);
        // Fully transparent from the start, so the empty view shows no result before an attempt.
        t->set_color(Color::Clear());
        return t;
    };
    // Made first so that it draws behind the shown text.
    Text* shadow = text("Shadow");
    Text* shown = text("Text");
    shown->SetOutline(UiStyle::kEdge, 4.0f);
    auto* effect = shown->gameObject()->AddComponent<EffectText>();
    effect->targetText = shown;
    effect->shadowText = shadow;
    effect->popScale = 2.0f;
    return effect;
}

}  // namespace

void BuildHammerTransView(GameSceneContext& /*ctx*/, Transform* view) {
    // Without a view nothing is built and no tab is added.
    if (view == nullptr) return;
    auto* tab = view->gameObject()->AddComponent<HammerTransTab>();

    Text* level = AddLabelAt(view, "LevelText", "HammerTransLevel", kTop, {0.0f, -60.0f}, {800.0f, 90.0f}, 64);
    level->set_color(kGold);
    // The tab receives the LocalizedText of the level and factor labels, which are made with a
    // term; the rates and prices below are handed over as plain Text.
    tab->levelParam = level->GetComponent<LocalizedText>();
    Text* factor = AddLabelAt(view, "FactorText", "HammerTransEffect", kTop, {0.0f, -150.0f}, {860.0f, 70.0f}, 44);
    tab->effectParam = factor->GetComponent<LocalizedText>();
    AddLabelAt(view, "InfoText", "HammerTransInfo", kTop, {0.0f, -235.0f}, {860.0f, 80.0f}, 34);

    // Behind the hammer: the glow; in front of it: the sparks and the results' bursts.
    ParticleSystem* glow = AddGlow(view);
    tab->hammerImage = AddPicture(view, "HammerImage", "Sprites/Hammer/0", {0.0f, kHammerY}, kHammerSize);
    ParticleSystem* sparks = AddSparks(view);
    // Both bursts of an attempt go into one list, although they are created on either side of the
    // hammer picture; success and failure keep fields of their own, as just one of them fits a
    // result.
    tab->upgradeParticlesList = {glow, sparks};
    tab->successParticle = AddSuccess(view);
    tab->failedParticle = AddFailure(view);

    const PriceButton altagra =
        AddPriceButton(view, "AltagraButton", "Sprites/UI/ButtonBlue", "Sprites/UI/IconAltagra", -kPriceButtonX);
    tab->altagraButton = altagra.button;
    tab->altagraRateText = altagra.rate;
    tab->altagraPriceText = altagra.price;
    const PriceButton gem =
        AddPriceButton(view, "GemButton", "Sprites/UI/ButtonGreen", "Sprites/UI/IconGem", kPriceButtonX);
    tab->gemButton = gem.button;
    tab->gemRateText = gem.rate;
    tab->gemPriceText = gem.price;

    // Last, so that it floats over everything in the view.
    tab->targetEffectText = AddResultText(view);
}
