/*
 * Builds the object tree of the abilities view and wires it to its components. BuildAbilitiesView
 * adds the AbilityTab first, because the slot panels and buttons need its pointer for back
 * references and click listeners. BuildSlotPanel creates one panel with its effects, flash, text,
 * lock button and animator, stores the parts in an AbilityItem, and returns it for the tab's list.
 * The clips are shared by the panels, while the particle systems belong to one panel each.
 */
#include <cstdint>
#include <memory>
#include <string>

#include "base/math.h"
#include "base/object.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/motion/animation_clip.h"
#include "engine/motion/animator.h"
#include "engine/motion/particle_system.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/text.h"
#include "engine/tweens/easing.h"
#include "engine/widgets/button.h"
#include "progression/abilities/ability_item.h"
#include "progression/abilities/ability_tab.h"
#include "progression/hammer/ui_particle_graphic.h"
#include "rules/ability_rules.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"

using namespace Engine;

namespace {

// Anchors are fractions of the parent with y running upward, so offsets from kTop are negative to
// go down and offsets from kBottom positive to go up.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Color kGold{1.0f, 0.86f, 0.45f, 1.0f};
// White with no alpha rather than transparent black, so a fade between it and white changes the
// alpha alone and does not darken on the way.
constexpr Color kClearWhite{1.0f, 1.0f, 1.0f, 0.0f};

// Six panels in two columns of three, under the title row and above the reroll button.
constexpr int kColumns = 2;
// Against the pitches below, this leaves 20 units between columns (470 - 450) and 18 between rows
// (280 - 262).
constexpr Vector2 kPanelSize{450.0f, 262.0f};
constexpr float kColumnPitch = 470.0f;
constexpr float kRowPitch = 280.0f;
constexpr float kFirstRowTop = -100.0f;  // from the view's top
constexpr Vector2 kLockButtonSize{96.0f, 96.0f};
constexpr Vector2 kRerollButtonSize{520.0f, 170.0f};
constexpr float kRerollButtonY = 115.0f;  // its centre above the view's lower edge

// Leaves the raycast target as the component sets it. The images of the buttons rely on that, and
// decorative callers switch it off themselves.
Image* AddImage(GameObject* go, const char* sprite, Image::Type type = Image::Type::Simple) {
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    image->type = type;
    return image;
}

Image* AddPicture(Transform* parent, const char* name, const char* sprite, Vector2 anchor, Vector2 position,
                  Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, kCentre, position, size);
    Image* image = AddImage(go, sprite);
    // With the aspect kept, the size is a box the sprite fits into, not the exact size it is drawn
    // at.
    image->preserveAspect = true;
    // Pictures are decoration, so they must not take pointer hits from what they lie on, such as
    // the reroll button under its cost icon.
    image->set_raycastTarget(false);
    return image;
}

Text* AddLabelAt(Transform* parent, const char* name, const char* term, Vector2 anchor, Vector2 position, Vector2 size,
                 int fontSize) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, kCentre, position, size);
    // The term is null for the effect and cost texts, which have no fixed wording to look up.
    return UiStyle::AddLabel(go, term, fontSize);
}

// A looping effect drawn on the canvas, playing whenever its object is shown. Its
// randomness is its own (seeded per slot), never the game's.
ParticleSystem* AddLoopingEffect(Transform* parent, const char* name, const char* sprite, int maxParticles,
                                 std::uint32_t seed) {
    GameObject* go = GameObject::CreateUI(name, parent);
    // The small rect only places the emitter at the parent's centre; the spread of the effect
    // comes from the shape and speeds the callers set.
    go->rectTransform()->Place(kCentre, kCentre, {0.0f, 0.0f}, {10.0f, 10.0f});
    auto* system = go->AddComponent<ParticleSystem>();
    system->sprite = Resources::Load<Sprite>(sprite);
    system->blend = BlendMode::Additive;
    system->looping = true;
    system->playOnAwake = true;
    system->duration = 2.0f;
    // Real time, so the effect keeps moving if the game's time scale is lowered or stopped.
    system->useUnscaledTime = true;
    system->colorOverLifetime = {Color::White(), kClearWhite};
    system->set_maxParticles(maxParticles);
    system->SetRandomSeed(seed);
    go->AddComponent<UiParticleGraphic>()->particles = system;
    // Starts hidden. The callers return the object so that the AbilityItem can hold it.
    go->SetActive(false);
    return system;
}

// Rank 3: gold sparkles rising over the whole panel.
GameObject* AddLegendSparkles(Transform* panel, std::uint32_t seed) {
    // The cap of 24 leaves room for the emission: 10 a second living at most 2 seconds is about 20
    // at once. Raising the rate or lifetime calls for a higher cap.
    ParticleSystem* stars = AddLoopingEffect(panel, "LegendParticle", "Sprites/Effects/Star", 24, seed);
    stars->shape.type = ParticleShape::Edge;
    stars->shape.radius = kPanelSize.x * 0.45f;
    // Puts the emitter 104.8 units below the panel's centre, a little above its lower edge at 131.
    stars->shape.offset = {0.0f, -kPanelSize.y * 0.4f};
    stars->emission.rateOverTime = 10.0f;
    stars->startSpeed = {30.0f, 90.0f};
    stars->startLifetime = {1.2f, 2.0f};
    stars->startSize = {16.0f, 34.0f};
    stars->startRotation = {0.0f, 360.0f};
    stars->angularVelocity = {-90.0f, 90.0f};
    stars->startColor = {Color{1.0f, 0.78f, 0.3f, 1.0f}, Color{1.0f, 0.95f, 0.7f, 1.0f}};
    stars->sizeOverLifetime = {1.0f, 0.4f};
    return stars->gameObject();
}

// Rank 4: a slow violet glow breathing behind the text, with a few sparks.
GameObject* AddEternalGlow(Transform* panel, std::uint32_t seed) {
    // Few but large particles: 2.5 a second living up to 2.2 seconds is about 5.5 at once, just
    // under the cap of 6.
    ParticleSystem* glow = AddLoopingEffect(panel, "EternalParticle", "Sprites/Effects/Glow", 6, seed);
    glow->shape.type = ParticleShape::Circle;
    glow->shape.radius = kPanelSize.x * 0.25f;
    glow->emission.rateOverTime = 2.5f;
    glow->startSpeed = {0.0f, 12.0f};
    glow->startLifetime = {1.6f, 2.2f};
    glow->startSize = {260.0f, 360.0f};
    glow->startColor = {Color{0.62f, 0.3f, 1.0f, 0.55f}, Color{0.85f, 0.5f, 1.0f, 0.55f}};
    glow->sizeOverLifetime = {0.7f, 1.15f};

    // A child of the glow, so the sparks show and hide with it and the item needs only one object.
    // They are set up by hand because AddLoopingEffect would leave the child inactive, and showing
    // the glow would not bring it up.
    GameObject* sparksObject = GameObject::CreateUI("Sparks", glow->transform());
    sparksObject->rectTransform()->Place(kCentre, kCentre, {0.0f, 0.0f}, {10.0f, 10.0f});
    auto* sparks = sparksObject->AddComponent<ParticleSystem>();
    sparks->sprite = Resources::Load<Sprite>("Sprites/Effects/Spark");
    sparks->blend = BlendMode::Additive;
    sparks->looping = true;
    sparks->playOnAwake = true;
    sparks->duration = 2.0f;
    sparks->useUnscaledTime = true;
    sparks->shape.type = ParticleShape::Circle;
    sparks->shape.radius = kPanelSize.y * 0.45f;
    sparks->emission.rateOverTime = 6.0f;
    sparks->startSpeed = {10.0f, 40.0f};
    sparks->startLifetime = {0.8f, 1.4f};
    sparks->startSize = {14.0f, 28.0f};
    sparks->startColor = {Color{0.8f, 0.6f, 1.0f, 1.0f}, Color::White()};
    sparks->colorOverLifetime = {Color::White(), kClearWhite};
    // Six a second living up to 1.4 seconds is about 8 at once, well inside this cap.
    sparks->set_maxParticles(12);
    // Derived from the glow's seed but different from it, so the two systems do not draw the same
    // random sequence.
    sparks->SetRandomSeed(seed ^ 0x5a5au);
    sparksObject->AddComponent<UiParticleGraphic>()->particles = sparks;
    return glow->gameObject();
}

// The show-in grows the panel past its size and settles; the reroll's flash lights it
// white for a moment with a small pulse. Both in real time, like the routines that play
// them.
std::shared_ptr<const AnimationClip> StartClip() {
    // Made at the first call and shared by the panels from then on. The clip is const, so no panel
    // can change it for the others.
    static const std::shared_ptr<const AnimationClip> clip = [] {
        auto made = std::make_shared<AnimationClip>(AbilityItem::kStartState, 0.25f);
        made->AnimateScale("", {{0.0f, {0.0f, 0.0f, 1.0f}, Ease::OutQuad},
                                {0.15f, {1.1f, 1.1f, 1.0f}, Ease::InOutQuad},
                                {0.25f, {1.0f, 1.0f, 1.0f}}});
        return made;
    }();
    return clip;
}

std::shared_ptr<const AnimationClip> FlashClip() {
    static const std::shared_ptr<const AnimationClip> clip = [] {
        auto made = std::make_shared<AnimationClip>(AbilityItem::kFlashState, 0.4f);
        // The track name must match the "Flash" child made in BuildSlotPanel; rename them
        // together. It begins and ends clear, so no white is left over the panel.
        made->AnimateColor("Flash", {{0.0f, kClearWhite, Ease::OutQuad},
                                     {0.06f, Color{1.0f, 1.0f, 1.0f, 0.85f}, Ease::InQuad},
                                     {0.4f, kClearWhite}});
        // The pulse is back at full size by 0.3 seconds, while the white goes on fading until 0.4.
        made->AnimateScale("", {{0.0f, {1.0f, 1.0f, 1.0f}, Ease::OutQuad},
                                {0.08f, {1.06f, 1.06f, 1.0f}, Ease::InOutQuad},
                                {0.3f, {1.0f, 1.0f, 1.0f}}});
        return made;
    }();
    return clip;
}

// Builds the panel of one slot and returns its item with the references filled in. Slots run left
// to right, then down: index 3 is column 1, row 1, so x = 0.5 * 470 = 235 and y = -100 - 131 - 280
// = -511, the panel's centre measured from the middle of the view's top edge.
AbilityItem* BuildSlotPanel(Transform* view, AbilityTab* tab, int index) {
    const std::string name = "AbilityItem" + std::to_string(index);
    GameObject* go = GameObject::CreateUI(name, view);
    const int column = index % kColumns;
    const int row = index / kColumns;
    const float x = (static_cast<float>(column) - 0.5f) * kColumnPitch;
    const float y = kFirstRowTop - kPanelSize.y * 0.5f - static_cast<float>(row) * kRowPitch;
    go->rectTransform()->Place(kTop, kCentre, {x, y}, kPanelSize);
    Transform* panel = go->transform();
    auto* item = go->AddComponent<AbilityItem>();
    item->abilityTab = tab;
    item->abilityIndex = index;

    GameObject* background = GameObject::CreateUI("Background", panel);
    background->rectTransform()->Stretch();
    Image* backgroundImage = AddImage(background, "Sprites/RankPanels/0", Image::Type::Sliced);
    // The background spans the whole panel, so it is taken out of pointer hits like the other
    // decoration.
    backgroundImage->set_raycastTarget(false);
    item->backgroundImage = backgroundImage;

    // Slots lie 7919 apart, so a glow's seed and the sparkles' seed + 1 meet no other slot's: slot
    // 0 has 43799 and 43800, slot 1 has 51718 and 51719.
    const auto seed = static_cast<std::uint32_t>(0xab17u + index * 7919);
    item->eternalParticle = AddEternalGlow(panel, seed);
    item->legendParticle = AddLegendSparkles(panel, seed + 1u);

    GameObject* flash = GameObject::CreateUI("Flash", panel);
    // Kept 8 units inside the panel on every side.
    flash->rectTransform()->Stretch(8.0f, 8.0f, 8.0f, 8.0f);
    Image* flashImage = AddImage(flash, "Sprites/UI/White");
    // Starts clear, so the overlay stays unseen until the flash clip drives its colour.
    flashImage->set_color(kClearWhite);
    // The overlay also covers the lock button's area, so it must not take the button's presses.
    flashImage->set_raycastTarget(false);

    // The text keeps clear of the lock button on the right.
    Text* text = AddLabelAt(panel, "EffectText", nullptr, kCentre, {-52.0f, 0.0f}, {300.0f, 200.0f}, 40);
    // The text box runs from x = -202 to 98 about the panel's centre, and longer effects wrap
    // within those 300 units.
    text->set_wrap(true);
    item->effectText = text;

    item->lockedImage =
        AddPicture(panel, "LockedMark", AbilityItem::kLockedIcon, {0.0f, 1.0f}, {36.0f, -36.0f}, {54.0f, 54.0f})
            ->gameObject();
    // Hidden mark and unlocked icon belong together: a new panel shows the unlocked state in both
    // places.
    item->lockedImage->SetActive(false);

    // Locking plays its own sound: no click.
    GameObject* lock = GameObject::CreateUI("LockButton", panel);
    // Centred at x = 225 - 66 = 159 and so spanning 111 to 207, which leaves 13 units to the
    // text's right edge at 98.
    lock->rectTransform()->Place({1.0f, 0.5f}, kCentre, {-66.0f, 0.0f}, kLockButtonSize);
    Image* lockImage = AddImage(lock, AbilityItem::kUnlockedIcon);
    lockImage->preserveAspect = true;
    auto* lockButton = lock->AddComponent<Button>();
    // Bound to this panel's own item, so the handler needs no slot number passed to it.
    lockButton->onClick.AddListener(item, &AbilityItem::SetLock);
    item->lockButtonImage = lockImage;

    auto* states = go->AddComponent<Animator>();
    states->useUnscaledTime = true;
    // The states are registered under the same constants that name the clips, and whoever plays
    // them must use those names.
    states->AddState(AbilityItem::kStartState, StartClip());
    states->AddState(AbilityItem::kFlashState, FlashClip());
    states->set_enabled(false);  // the show-in switches it on
    item->animator = states;
    return item;
}

void BuildRerollButton(Transform* view, AbilityTab* tab) {
    GameObject* go = GameObject::CreateUI("RerollButton", view);
    // With a height of 170 and its centre at 115, the button covers 30 to 200 units above the
    // view's lower edge.
    go->rectTransform()->Place(kBottom, kCentre, {0.0f, kRerollButtonY}, kRerollButtonSize);
    AddImage(go, "Sprites/UI/ButtonGreen", Image::Type::Sliced);
    // The request plays the reroll's own sound: no click.
    auto* button = go->AddComponent<Button>();
    button->onClick.AddListener(tab, &AbilityTab::RerollAbilityButtonTouched);
    tab->rerollButton = button;

    AddLabelAt(go->transform(), "Label", "AbilityReroll", kCentre, {0.0f, 34.0f}, {460.0f, 70.0f}, 50);
    // Begins with the altagra icon, one of the two currency sprites BuildAbilitiesView loads into
    // the tab. The tab keeps the image so that the icon can be changed.
    tab->costIconImage =
        AddPicture(go->transform(), "CostIcon", "Sprites/UI/IconAltagra", kCentre, {-70.0f, -36.0f}, {60.0f, 60.0f});
    Text* cost = AddLabelAt(go->transform(), "CostText", nullptr, kCentre, {40.0f, -36.0f}, {180.0f, 64.0f}, 46);
    tab->costText = cost;
}

}  // namespace

void BuildAbilitiesView(GameSceneContext& /*ctx*/, Transform* view) {
    // Without a view there is nothing to attach to, so nothing is built.
    if (view == nullptr) return;
    auto* tab = view->gameObject()->AddComponent<AbilityTab>();
    // Both currency sprites are loaded up front, so the tab holds them before anything asks it for
    // a cost.
    tab->altagraSprite = Resources::Load<Sprite>("Sprites/UI/IconAltagra");
    tab->gemSprite = Resources::Load<Sprite>("Sprites/UI/IconGem");

    Text* title = AddLabelAt(view, "Title", "AbilitiesViewTitle", kTop, {0.0f, -50.0f}, {640.0f, 80.0f}, 52);
    title->set_color(kGold);

    // The alert it opens makes no sound of its own: the button clicks.
    GameObject* info = GameObject::CreateUI("InfoButton", view);
    info->rectTransform()->Place({1.0f, 1.0f}, kCentre, {-60.0f, -50.0f}, {88.0f, 88.0f});
    AddImage(info, "Sprites/UI/IconInfo")->preserveAspect = true;
    info->AddComponent<Button>()->onClick.AddListener(tab, &AbilityTab::ShowEffectsInfo);
    UiStyle::AddClickSound(info);

    // Appended in index order, so abilityItems[i] is the panel whose abilityIndex is i. Three rows
    // end 100 + 2 * 280 + 262 = 922 units below the view's top; another row would need room above
    // the reroll button.
    for (int i = 0; i < Rules::kAbilitySlotCount; ++i) tab->abilityItems.emplace_back(BuildSlotPanel(view, tab, i));
    BuildRerollButton(view, tab);
}
