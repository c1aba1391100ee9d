#include <memory>
#include <string>

#include "base/math.h"
#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/motion/animation_clip.h"
#include "engine/motion/animator.h"
#include "engine/motion/particle_system.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/toggle.h"
#include "progression/hammer/ui_particle_graphic.h"
#include "progression/hammer/upgrade_hammer_info_group.h"
#include "progression/hammer/upgrade_hammer_tab.h"
#include "scene/late_tutorial_targets.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "scene/under_tab_layout.h"
#include "ui/tutorial/cursor_endpoint.h"
#include "ui/tutorial/tutorial_templates.h"

using namespace Engine;
using Brannoc::Reflection::UI::UnderTab;

namespace {

constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kGold{1.0f, 0.86f, 0.45f, 1.0f};
constexpr Color kClearGold{1.0f, 0.86f, 0.45f, 0.0f};

// The two levels side by side, from the content's top.
constexpr float kInfoX = 230.0f;
constexpr float kInfoTop = -100.0f;
constexpr Vector2 kInfoSize{420.0f, 640.0f};
constexpr Vector2 kHammerPosition{0.0f, -265.0f};  // in its group, from the group's top
constexpr Vector2 kHammerSize{300.0f, 300.0f};
constexpr float kCostY = -840.0f;
constexpr float kSkipY = -1000.0f;
constexpr float kButtonY = -1165.0f;

// The upgrade's show: as long as the hammers' shake.
constexpr float kAnimationLength = 1.0f;

Text* AddLabelAt(Transform* parent, const char* name, const char* term, Vector2 anchor, Vector2 position, Vector2 size,
                 int fontSize) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, kCentre, position, size);
    return UiStyle::AddLabel(go, term, fontSize);
}

Image* AddPicture(Transform* parent, const char* name, const char* sprite, Vector2 anchor, Vector2 position,
                  Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(anchor, kCentre, position, size);
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    image->preserveAspect = true;
    image->set_raycastTarget(false);
    return image;
}

// One hammer level on a recessed field: its caption above, then "Lv.", the picture, the
// name and the bonus. A glow behind the picture, dark until the upgrade's show.
UpgradeHammerInfoGroup* AddInfoGroup(Transform* content, const char* name, const char* captionTerm, float x) {
    AddLabelAt(content, (std::string(name) + "Caption").c_str(), captionTerm, kTop, {x, kInfoTop + 45.0f},
               {kInfoSize.x, 56.0f}, 38)
        ->set_color(kGold);
    GameObject* go = GameObject::CreateUI(name, content);
    go->rectTransform()->Place(kTop, kTop, {x, kInfoTop}, kInfoSize);
    auto* field = go->AddComponent<Image>();
    field->set_sprite(Resources::Load<Sprite>("Sprites/UI/PanelInner"));
    field->type = Image::Type::Sliced;
    field->set_raycastTarget(false);

    Transform* group = go->transform();
    auto* info = go->AddComponent<UpgradeHammerInfoGroup>();
    info->levelText = AddLabelAt(group, "LevelText", nullptr, kTop, {0.0f, -55.0f}, {380.0f, 64.0f}, 48);
    Image* glow = AddPicture(group, "Glow", "Sprites/Effects/Glow", kTop, kHammerPosition, {460.0f, 460.0f});
    glow->set_color(kClearGold);
    info->hammerImage = AddPicture(group, "HammerImage", "Sprites/Hammer/0", kTop, kHammerPosition, kHammerSize);
    Text* hammerName = AddLabelAt(group, "NameText", nullptr, kTop, {0.0f, -475.0f}, {400.0f, 60.0f}, 38);
    info->nameText = hammerName->gameObject()->AddComponent<LocalizedText>();
    Text* effect = AddLabelAt(group, "EffectText", "HammerBonusEffect", kTop, {0.0f, -565.0f}, {400.0f, 56.0f}, 34);
    effect->set_color(kGold);
    info->effectText = effect->GetComponent<LocalizedText>();
    return info;
}

// The burst over the next hammer when the show is skipped: stars in canvas units, drawn
// with the panel; switched off until played.
ParticleSystem* AddEnchantParticle(Transform* nextGroup) {
    GameObject* go = GameObject::CreateUI("EnchantParticle", nextGroup);
    go->rectTransform()->Place(kTop, kCentre, kHammerPosition, {10.0f, 10.0f});
    auto* system = go->AddComponent<ParticleSystem>();
    system->sprite = Resources::Load<Sprite>("Sprites/Effects/Star");
    system->blend = BlendMode::Additive;
    system->looping = false;
    system->duration = 0.5f;
    system->emission.rateOverTime = 0.0f;
    system->emission.bursts = {ParticleBurst{0.0f, 36, 1, 0.01f}};
    system->shape.type = ParticleShape::Circle;
    system->shape.radius = 70.0f;
    system->startSpeed = {280.0f, 620.0f};
    system->startLifetime = {0.5f, 0.9f};
    system->startSize = {26.0f, 60.0f};
    system->startRotation = {0.0f, 360.0f};
    system->angularVelocity = {-180.0f, 180.0f};
    system->startColor = {kGold, Color{0.75f, 0.95f, 1.0f, 1.0f}};
    system->colorOverLifetime = {Color::White(), Color{1.0f, 1.0f, 1.0f, 0.0f}};
    system->sizeOverLifetime = {1.0f, 0.3f};
    system->set_maxParticles(36);
    go->AddComponent<UiParticleGraphic>()->particles = system;
    go->SetActive(false);
    return system;
}

// The skip switch with its caption and the lock mark shown until the spell book is owned.
Toggle* AddSkipToggle(Transform* content, UpgradeHammerTab& tab) {
    GameObject* go = GameObject::CreateUI("HammerUpgradeSkipToggle", content);
    go->rectTransform()->Place(kTop, kCentre, {-250.0f, kSkipY}, {192.0f, 96.0f});
    auto* off = go->AddComponent<Image>();
    off->set_sprite(Resources::Load<Sprite>("Sprites/UI/ToggleOff"));
    Image* on = AddPicture(go->transform(), "On", "Sprites/UI/ToggleOn", kCentre, {0.0f, 0.0f}, {192.0f, 96.0f});
    auto* toggle = go->AddComponent<Toggle>();
    toggle->set_graphic(on);
    GameObject* lock =
        AddPicture(go->transform(), "Lock", "Sprites/UI/IconLock", {1.0f, 1.0f}, {-8.0f, -8.0f}, {64.0f, 64.0f})
            ->gameObject();
    tab.hammerUpgradeSkipLockedImage = lock;
    Text* caption =
        AddLabelAt(content, "SkipCaption", "SkipHammerDirection", kTop, {90.0f, kSkipY}, {460.0f, 64.0f}, 40);
    caption->set_alignment(TextAnchor::MiddleLeft);
    toggle->onValueChanged.AddListener(&tab, &UpgradeHammerTab::HammerUpgradeSkipToggleTouched);
    UiStyle::AddClickSound(go);
    return toggle;
}

// The show of an upgrade: the next hammer swells in a flare of gold, and at its end the
// tab's end step runs.
std::shared_ptr<AnimationClip> UpgradeClip() {
    auto clip = std::make_shared<AnimationClip>(UpgradeHammerTab::kAnimationState, kAnimationLength);
    const std::string next = "Content/NextInfo/";
    clip->AnimateScale(next + "HammerImage", {{0.0f, {1.0f, 1.0f, 1.0f}, Ease::InQuad},
                                              {0.8f, {1.15f, 1.15f, 1.0f}, Ease::OutBack},
                                              {kAnimationLength, {1.0f, 1.0f, 1.0f}}})
        .AnimateColor(next + "Glow", {{0.0f, kClearGold, Ease::InQuad},
                                      {0.8f, Color{1.0f, 0.86f, 0.45f, 0.9f}, Ease::OutQuad},
                                      {kAnimationLength, kClearGold}})
        .AnimateScale(next + "Glow", {{0.0f, {0.5f, 0.5f, 1.0f}}, {kAnimationLength, {1.3f, 1.3f, 1.0f}}})
        .AddEvent(kAnimationLength, UpgradeHammerTab::kAnimationEndEvent);
    return clip;
}

}  // namespace

UnderTab* BuildHammerTab(GameSceneContext& ctx, Transform* tabs) {
    auto* tab = UnderTabLayout::MakeUnderTab<UpgradeHammerTab>(tabs, "HammerTab", "TabHammer");
    Transform* panel = tab->transform();
    if (Transform* placeholder = panel->Find("Body")) DestroyImmediate(placeholder->gameObject());
    GameObject* contentObject = GameObject::CreateUI("Content", panel);
    contentObject->rectTransform()->Stretch(60.0f, 100.0f, 60.0f, 140.0f);
    Transform* content = contentObject->transform();

    tab->currentInfoGroup = AddInfoGroup(content, "CurrentInfo", "HammerCurrentLabel", -kInfoX);
    UpgradeHammerInfoGroup* next = AddInfoGroup(content, "NextInfo", "HammerNextLabel", kInfoX);
    tab->nextInfoGroup = next;
    AddLabelAt(content, "Arrow", nullptr, kTop, {0.0f, kInfoTop - kInfoSize.y * 0.5f}, {60.0f, 80.0f}, 60)
        ->set_text("\xE2\x96\xB6");  // a right-pointing triangle
    tab->enchantParticle = AddEnchantParticle(next->transform());

    // The cost: label, coin and amount.
    AddLabelAt(content, "CostLabel", "HammerUpgradeCostLabel", kTop, {-210.0f, kCostY}, {260.0f, 64.0f}, 40);
    AddPicture(content, "CoinIcon", "Sprites/UI/IconMoney", kTop, {-40.0f, kCostY}, {64.0f, 64.0f});
    Text* cost = AddLabelAt(content, "UpgradeCostText", nullptr, kTop, {150.0f, kCostY}, {300.0f, 72.0f}, 52);
    cost->set_alignment(TextAnchor::MiddleLeft);
    cost->set_color(kGold);
    tab->upgradeCostText = cost;

    tab->hammerUpgradeSkipToggle = AddSkipToggle(content, *tab);

    // The upgrade button last, so that the tutorial's overlay beside it covers the rest of
    // the panel. It plays the upgrade's own sounds, so it has no click.
    GameObject* buttonObject = GameObject::CreateUI("UpgradeButton", content);
    buttonObject->rectTransform()->Place(kTop, kCentre, {0.0f, kButtonY}, {560.0f, 160.0f});
    auto* face = buttonObject->AddComponent<Image>();
    face->set_sprite(Resources::Load<Sprite>("Sprites/UI/ButtonGreen"));
    face->type = Image::Type::Sliced;
    auto* button = buttonObject->AddComponent<Button>();
    AddLabelAt(buttonObject->transform(), "Label", "HammerUpgradeButton", kCentre, {0.0f, 6.0f}, {500.0f, 110.0f}, 60);
    button->onClick.AddListener(tab, &UpgradeHammerTab::TryUpgradeHammer);
    tab->upgradeButton = button;

    // The tab's own show, on the panel.
    auto* states = panel->gameObject()->AddComponent<Animator>();
    states->AddState(UpgradeHammerTab::kAnimationState, UpgradeClip());
    states->set_enabled(false);

    if (ctx.canvas != nullptr) {
        if (Transform* record = ctx.canvas->Find("UpgradeSuccessTouchPanel")) {
            tab->upgradeSuccessTouchPanel = record->gameObject();
        }
    }

    // The guide's "UpgradeHammer" ends on the upgrade button, once the tab is open. The
    // tutorial manager comes after the tabs, so the target joins it at the first frame.
    Brannoc::Reflection::UI::Tutorial::TutorialCursorLook look;
    look.cursorSprite = "Sprites/UI/TutorialCursor";
    look.waveSprite = "Sprites/UI/TutorialWave";
    look.cursorOffset = {200.0f, -60.0f};
    auto* target = Brannoc::Reflection::UI::Tutorial::AddTutorialCursor(buttonObject->transform(), look);
    target->groupIds = {"UpgradeHammer"};
    target->order = 1;  // over the tab bar's button of the same group, once both show
    target->isEndClickPoint = true;
    panel->parent()->gameObject()->AddComponent<LateTutorialTargets>()->targets = {target};
    return tab;
}
