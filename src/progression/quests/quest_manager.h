#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"
#include "engine/time/routine.h"
#include "progression/quests/quest_data_container.h"
#include "rules/quest_rules.h"

namespace Engine {
class Animator;
class GameObject;
class Image;
class LocalizedText;
class Text;
}  // namespace Engine

// The guide quests' panel: one quest of the chain at a time. Every half second of real
// time it tests the record against the current quest (nothing counts events, so a goal met
// earlier completes at once) and lights the panel while the goal is met. A touch pays a
// completed quest and moves on; on an unfinished one it starts the tutorial of its kind.
// Once the chain is done the panel is hidden for good. One instance: a second destroys
// itself.
class QuestManager : public Engine::Component {
public:
    static constexpr const char* kTitleTermPrefix = "QuestTitle";
    static constexpr const char* kItemTitleTermPrefix = "AscensionItemTitle_";
    static constexpr const char* kTitleParam = "questValue";
    static constexpr const char* kCompletedState = "QuestPanelCompletedAnimation";
    // The tutorial a ShareClip quest shows while there is no clip to share: forging makes one.
    static constexpr const char* kNoClipTutorial = "UpgradeWeapon";

    Engine::Ref<Engine::LocalizedText> titleText;
    Engine::Ref<Engine::Text> progressText;
    Engine::Ref<Engine::Text> rewardCountText;
    float questCheckRepeatDuration = 0.5f;  // real seconds
    Engine::Ref<Engine::Image> successPanel;
    Engine::Ref<Engine::Animator> animator;  // disabled until a quest is completed
    static inline QuestManager* instance = nullptr;
    Engine::Ref<Engine::GameObject> completedParticle;
    std::vector<QuestDataContainer> questList;  // the chain, filled by the scene

    // AnalyticsManager::CheckQuest (the "Quest" event), wired by the scene once analytics
    // exists; it gets the questIndex after the payment.
    static inline std::function<void(std::int32_t questIndex)> checkQuestAnalytics;
    // Whether the clip recorder holds a clip ready to share, wired by the scene once the
    // recorder exists; unset reads as no clip.
    static inline std::function<bool()> isClipReadyToShare;

    // Checks the current quest, then waits questCheckRepeatDuration real seconds, forever.
    Engine::Routine QuestCheckRepeat();

    // Progress of the current quest; (0/1), not completed, once the chain is finished.
    Rules::QuestProgress GetQuestProgress() const;
    static Rules::QuestProgress GetQuestProgress(const QuestDataContainer& questData);

    // Shows the current quest (title, reward, progress) and checks it; hides the panel once
    // the chain is finished.
    void UpdateUI();
    // Refreshes the progress and lights the panel while the goal is met (its animation
    // starts once per completion), or puts it out.
    void CheckQuest();
    // The panel's button: pays a completed quest, or starts the tutorial of an unfinished one.
    void AchieveQuest();

    bool ChainFinished() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    const QuestDataContainer* CurrentQuest() const;
    void ShowProgress(const Rules::QuestProgress& progress);
    void ShowTitle();

    int languageListener_ = 0;
};
