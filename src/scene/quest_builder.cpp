#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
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
#include "progression/hammer/ui_particle_graphic.h"
#include "progression/quests/quest_data_container.h"
#include "progression/quests/quest_manager.h"
#include "rules/ascension_item_table.h"
#include "rules/quest_rules.h"
#include "scene/late_tutorial_targets.h"
#include "scene/scene_builders.h"
#include "scene/ui_style.h"
#include "ui/tutorial/cursor_endpoint.h"
#include "ui/tutorial/tutorial_templates.h"

using namespace Engine;
using Brannoc::Reflection::UI::Tutorial::CursorEndpoint;

namespace {

// The panel sits in the forging screen's free band on the left, between the chance panel
// above and the blacksmith's head below, and leaves the middle of the back wall (where the
// forge's darkening shows) and the daily gems on the right uncovered.
constexpr Vector2 kPanelPosition{274.0f, -494.0f};  // from the screen's top-left corner
constexpr Vector2 kPanelSize{500.0f, 136.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kGold{1.0f, 0.85f, 0.35f, 1.0f};
// Dark ink on the parchment: it reads on the scroll and on its gold light alike.
constexpr Color kInk{0.2f, 0.11f, 0.05f, 1.0f};
constexpr Color kProgressColor{0.42f, 0.1f, 0.04f, 1.0f};
// The lit picture carries its gold: the animation only fades it in and out.
constexpr Color kLit{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kUnlit{1.0f, 1.0f, 1.0f, 0.0f};
// The scroll's rolls take the panel's ends; the quest's mark sits just inside the left one.
constexpr Vector2 kIconPosition{66.0f, -68.0f};
constexpr Vector2 kIconSize{52.0f, 52.0f};
constexpr float kTextX = 231.0f;
constexpr float kTextWidth = 266.0f;
// The particles' own sequence: decoration never draws from the game's random source.
constexpr std::uint32_t kParticleSeed = 0x9e57u;
// Below the hammer button's target: the first tutorial keeps pointing at the hammer, and
// the panel takes over only while the button is hidden.
constexpr std::int32_t kGuideQuestOrder = -1;

std::string ResourcePath(std::string_view file) {
    const std::size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

// The chain from its table. A table that does not read, or asks for an item the shop does
// not sell, is refused whole: every bad line is logged and the panel stays hidden, rather
// than showing a quest nobody can finish.
std::vector<QuestDataContainer> LoadChain() {
    const auto asset = Resources::Load<TextAsset>(ResourcePath(Rules::kQuestTablePath));
    if (!asset) {
        Log::Error("Guide quests: no chain at {}; the quest panel stays hidden", Rules::kQuestTablePath);
        return {};
    }
    Rules::QuestTable table = Rules::ParseQuestTable(asset->text);
    if (const auto items = Resources::Load<TextAsset>(ResourcePath(Rules::kAscensionItemTablePath))) {
        const Rules::AscensionItemTable itemTable = Rules::ParseAscensionItemTable(items->text);
        // A broken item table is reported by the shop's own loading.
        if (itemTable.ok()) Rules::CheckQuestItems(table, itemTable);
    }
    if (!table.ok()) {
        for (const Rules::QuestTableError& e : table.errors) {
            Log::Error("{}:{}: {}", Rules::kQuestTablePath, e.line, e.message);
        }
        Log::Error("Guide quests: {} refused ({} errors); the quest panel stays hidden", Rules::kQuestTablePath,
                   table.errors.size());
        return {};
    }
    std::vector<QuestDataContainer> chain;
    chain.reserve(table.quests.size());
    for (const Rules::QuestRow& row : table.quests) chain.push_back({row.kind, row.value, row.reward});
    return chain;
}

Text* AddText(Transform* parent, const char* name, Vector2 position, Vector2 size, int fontSize, TextAnchor alignment,
              Color color = kInk) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(kTopLeft, kCentre, position, size);
    Text* text = UiStyle::AddLabel(go, nullptr, fontSize);
    text->set_alignment(alignment);
    text->set_wrap(false);
    text->set_color(color);
    // Ink on parchment needs no dark edge.
    text->set_effect(TextEffect::None);
    return text;
}

Image* AddPicture(Transform* parent, const char* name, const char* sprite, Vector2 position, Vector2 size,
                  Image::Type type = Image::Type::Simple) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Place(kTopLeft, kCentre, position, size);
    auto* image = go->AddComponent<Image>();
    image->set_sprite(Resources::Load<Sprite>(sprite));
    image->type = type;
    image->set_raycastTarget(false);
    return image;
}

// Sparks rising from the panel's lower edge while the quest waits to be paid; they fade
// before they pass its upper edge.
GameObject* AddCompletedParticle(Transform* panel) {
    GameObject* go = GameObject::CreateUI("CompletedParticle", panel);
    go->rectTransform()->Place({0.5f, 0.0f}, kCentre, {0.0f, 44.0f}, {10.0f, 10.0f});
    auto* system = go->AddComponent<ParticleSystem>();
    system->SetRandomSeed(kParticleSeed);
    system->sprite = Resources::Load<Sprite>("Sprites/Effects/Star");
    system->blend = BlendMode::Additive;
    system->looping = true;
    system->playOnAwake = true;
    system->useUnscaledTime = true;
    system->duration = 1.0f;
    system->emission.rateOverTime = 20.0f;
    system->shape.type = ParticleShape::Edge;
    system->shape.radius = kPanelSize.x / 2 - 40.0f;
    system->startSpeed = {40.0f, 70.0f};
    system->startLifetime = {0.6f, 0.9f};
    system->startSize = {24.0f, 48.0f};
    system->startRotation = {0.0f, 360.0f};
    system->angularVelocity = {-90.0f, 90.0f};
    system->startColor = {kGold, Color::White()};
    system->colorOverLifetime = {Color::White(), Color{1.0f, 1.0f, 1.0f, 0.0f}};
    system->sizeOverLifetime = {1.0f, 0.4f};
    system->set_maxParticles(32);
    go->AddComponent<UiParticleGraphic>()->particles = system;
    go->SetActive(false);
    return go;
}

// The lit panel: its fill breathing from transparent to gold, for as long as it waits. Only
// the fill moves, which the check puts back to transparent when the quest is undone.
std::shared_ptr<AnimationClip> CompletedClip() {
    auto clip = std::make_shared<AnimationClip>(QuestManager::kCompletedState, 1.2f, true);
    clip->AnimateColor("SuccessPanel", {{0.0f, kUnlit}, {0.6f, kLit}, {1.2f, kUnlit}});
    return clip;
}

}  // namespace

void BuildGuideQuests(GameSceneContext& ctx) {
    Transform* screen = ctx.canvas != nullptr ? ctx.canvas->Find("ForgeScreen") : nullptr;
    if (screen == nullptr) {
        Log::Error("BuildGuideQuests: no Canvas/ForgeScreen to put the quest panel on");
        return;
    }

    GameObject* panel = GameObject::CreateUI("GuideQuestPanel", screen);
    panel->rectTransform()->Place(kTopLeft, kCentre, kPanelPosition, kPanelSize);
    auto* background = panel->AddComponent<Image>();
    background->set_sprite(Resources::Load<Sprite>("Sprites/UI/QuestPanel"));
    background->type = Image::Type::Sliced;
    // No click sound: paying plays the gems' landing pops, and a touch on an unfinished
    // quest answers with the tutorial.
    auto* button = panel->AddComponent<Button>();

    // The scroll's own shape in gold light, over the scroll and under the texts.
    Image* success = AddPicture(panel->transform(), "SuccessPanel", "Sprites/UI/QuestPanelLit",
                                {kPanelSize.x / 2, -kPanelSize.y / 2}, kPanelSize, Image::Type::Sliced);
    success->set_color(kUnlit);
    AddPicture(panel->transform(), "QuestIcon", "Sprites/UI/IconQuest", kIconPosition, kIconSize);

    Text* title =
        AddText(panel->transform(), "TitleText", {kTextX, -44.0f}, {kTextWidth, 56.0f}, 34, TextAnchor::MiddleLeft);
    auto* titleTerm = title->gameObject()->AddComponent<LocalizedText>();
    Text* progress = AddText(panel->transform(), "ProgressText", {kTextX, -96.0f}, {kTextWidth, 46.0f}, 30,
                             TextAnchor::MiddleLeft, kProgressColor);

    AddPicture(panel->transform(), "RewardIcon", "Sprites/UI/IconGem", {392.0f, -68.0f}, {60.0f, 60.0f});
    Text* reward =
        AddText(panel->transform(), "RewardCountText", {460.0f, -68.0f}, {76.0f, 56.0f}, 38, TextAnchor::MiddleLeft);

    GameObject* particle = AddCompletedParticle(panel->transform());

    auto* states = panel->AddComponent<Animator>();
    states->AddState(QuestManager::kCompletedState, CompletedClip());
    states->useUnscaledTime = true;
    states->set_enabled(false);

    auto* quests = panel->AddComponent<QuestManager>();
    quests->titleText = titleTerm;
    quests->progressText = progress;
    quests->rewardCountText = reward;
    quests->successPanel = success;
    quests->animator = states;
    quests->completedParticle = particle;
    quests->questList = LoadChain();
    button->onClick.AddListener(quests, &QuestManager::AchieveQuest);

    // The guide quests' own tutorial points here too; a press ends it, after the panel's
    // own press has started the tutorial of an unfinished quest (which switches this target
    // off first, so its end does not cancel that one).
    Brannoc::Reflection::UI::Tutorial::TutorialCursorLook look;
    look.cursorSprite = "Sprites/UI/TutorialCursor";
    look.waveSprite = "Sprites/UI/TutorialWave";
    look.cursorOffset = {150.0f, -50.0f};
    CursorEndpoint* target = Brannoc::Reflection::UI::Tutorial::AddTutorialCursor(panel->transform(), look);
    target->groupIds = {"GuideQuest"};
    target->order = kGuideQuestOrder;
    target->isEndClickPoint = true;
    panel->AddComponent<LateTutorialTargets>()->targets = {target};
}
