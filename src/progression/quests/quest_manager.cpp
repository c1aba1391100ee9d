/*
 * Runs the chain of guide quests: it shows the current quest, watches its progress and pays its
 * gems. The place in the chain is questIndex in the save record, and CurrentQuest turns it into an
 * entry of questList. A routine calls CheckQuest repeatedly while the panel is enabled, so
 * progress made elsewhere appears without a call from there. AchieveQuest either pays and moves on
 * through UpdateUI, or plays the tutorial for an unfinished quest.
 */
#include "progression/quests/quest_manager.h"

#include <string>

#include "assist/wait_for_second_pooler.h"
#include "base/log.h"
#include "core/player_data_class.h"
#include "core/saturating.h"
#include "core/saves/save_manager.h"
#include "effects/gem_ui_text.h"
#include "engine/drawing/image.h"
#include "engine/motion/animator.h"
#include "engine/objects/game_object.h"
#include "engine/text/localization.h"
#include "engine/text/localized_text.h"
#include "engine/text/number_format.h"
#include "engine/text/text.h"
#include "ui/tutorial/tutorial_manager.h"

using Brannoc::Reflection::UI::Tutorial::TutorialManager;

void QuestManager::Awake() {
    // A second manager removes itself before registering anything; OnEnable and OnDestroy compare
    // with instance so that it neither starts a routine nor clears the first one's pointer.
    if (instance != nullptr && instance != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    // The item's name in the title is a text of the current language.
    languageListener_ = Engine::Localization::AddLanguageChangedListener([self = Engine::Ref<QuestManager>(this)] {
        if (self && !self->ChainFinished()) self->ShowTitle();
    });
    UpdateUI();
}

void QuestManager::OnEnable() {
    // Here rather than in Awake: a routine runs on an enabled component, and it ends
    // whenever the panel is switched off.
    if (instance == this) StartRoutine(QuestCheckRepeat());
}

void QuestManager::OnDestroy() {
    // Zero means that no listener was registered, as with a duplicate that left Awake early.
    if (languageListener_ != 0) Engine::Localization::RemoveLanguageChangedListener(languageListener_);
    if (instance == this) instance = nullptr;
}

Engine::Routine QuestManager::QuestCheckRepeat() {
    while (true) {
        // Checked before the first wait, so the panel is up to date as soon as it is enabled.
        CheckQuest();
        if (questCheckRepeatDuration > 0.0f) {
            co_await Brannoc::Assist::WaitForSecondPooler::GetWaitForRealSeconds(questCheckRepeatDuration);
        } else {
            // A wait of nothing would check again within the same frame, for ever.
            co_await Engine::NextFrame{};
        }
    }
}

// Not the opposite of having a current quest: with 12 quests, index 11 is the last, 12 is
// finished, and -1 is neither finished nor a quest.
bool QuestManager::ChainFinished() const {
    return SaveManager::data.questIndex >= 0 &&
           static_cast<std::size_t>(SaveManager::data.questIndex) >= questList.size();
}

const QuestDataContainer* QuestManager::CurrentQuest() const {
    const std::int32_t index = SaveManager::data.questIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= questList.size()) return nullptr;
    return &questList[static_cast<std::size_t>(index)];
}

Rules::QuestProgress QuestManager::GetQuestProgress() const {
    const QuestDataContainer* quest = CurrentQuest();
    // Without a current quest the result is a default QuestProgress.
    return quest != nullptr ? GetQuestProgress(*quest) : Rules::QuestProgress{};
}

Rules::QuestProgress QuestManager::GetQuestProgress(const QuestDataContainer& questData) {
    return Rules::GetQuestProgress(questData.questType, questData.questValue, SaveManager::data);
}

void QuestManager::UpdateUI() {
    if (SaveManager::data.questIndex < 0) {
        // Loading repairs this; a record changed in play since must not pay quest 0 twice.
        Engine::Log::Warning("QuestManager: questIndex {} is negative; the chain starts again from its first quest",
                             SaveManager::data.questIndex);
        SaveManager::data.questIndex = 0;
    }
    // Tested after the repair above. Past this point the index lies inside questList, so
    // CurrentQuest cannot return null below.
    if (ChainFinished()) {
        // Switching the panel off also ends the checking routine.
        gameObject()->SetActive(false);
        return;
    }
    ShowTitle();
    if (Engine::Text* reward = rewardCountText.get()) {
        reward->set_text(Engine::NumberFormat::Format(CurrentQuest()->rewardCount, 0));
    }
    ShowProgress(GetQuestProgress());
    CheckQuest();
}

void QuestManager::ShowTitle() {
    const QuestDataContainer* quest = CurrentQuest();
    Engine::LocalizedText* title = titleText.get();
    if (quest == nullptr || title == nullptr) return;
    const std::string term = kTitleTermPrefix + std::string(Rules::QuestKindName(quest->questType));
    // Only this kind names its target in the title: questValue is the item id, and the item's own
    // title is looked up in the current language, which is why a language change calls this again.
    if (quest->questType == EQuestType::AscensionItem) {
        title->SetTerm(term, {{kTitleParam, Engine::Localization::GetTerm(kItemTitleTermPrefix + quest->questValue)}});
    } else {
        title->SetTerm(term, {});
    }
}

void QuestManager::ShowProgress(const Rules::QuestProgress& progress) {
    if (Engine::Text* text = progressText.get()) {
        // Three of ten reads (3/10).
        text->set_text("(" + std::to_string(progress.current) + "/" + std::to_string(progress.target) + ")");
    }
}

void QuestManager::CheckQuest() {
    if (CurrentQuest() == nullptr) return;
    const Rules::QuestProgress progress = GetQuestProgress();
    ShowProgress(progress);
    Engine::Animator* states = animator.get();
    if (progress.completed) {
        // An enabled animator marks the completed show as already started. Without this return
        // each repeated check would restart it from the beginning.
        if (states != nullptr && states->enabled()) return;
        if (states != nullptr) {
            states->set_enabled(true);
            states->Play(kCompletedState);
        }
        if (Engine::GameObject* particle = completedParticle.get()) particle->SetActive(true);
        return;
    }
    // Undoes the whole completed look, for a new quest as well as for progress that has dropped
    // below its target. Disabling the animator also lets a later completion start the show again.
    if (states != nullptr) states->set_enabled(false);
    // White with alpha 0 makes the panel invisible, whatever the animation left on it.
    if (Engine::Image* success = successPanel.get()) success->set_color(Engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
    if (Engine::GameObject* particle = completedParticle.get()) particle->SetActive(false);
}

void QuestManager::AchieveQuest() {
    const QuestDataContainer* quest = CurrentQuest();
    if (quest == nullptr) return;
    PlayerDataClass& data = SaveManager::data;
    // Progress is computed anew at the press, because the panel may show the result of an earlier
    // check.
    if (GetQuestProgress(*quest).completed) {
        const std::int32_t reward = quest->rewardCount;
        if (GemUIText::instance != nullptr) GemUIText::instance->AddMoney(transform());
        // Gems stop at the type's limit instead of wrapping round to a negative count.
        data.gem = SaturatingAdd(data.gem, reward);
        data.questIndex = SaturatingAdd(data.questIndex, 1);
        // The gems and the step to the next quest are saved together, so a reload cannot find the
        // reward paid with the quest still open.
        SaveManager::Save();
        // Receives the index after the step: finishing quest 4 reports 5.
        if (checkQuestAnalytics) checkQuestAnalytics(data.questIndex);
        // Put out, so that a next quest completed already lights up with its own start.
        if (Engine::Animator* states = animator.get()) states->set_enabled(false);
        // Shows the next quest, or hides the panel when that was the last one.
        UpdateUI();
        return;
    }
    std::string tutorial(Rules::QuestKindName(quest->questType));
    // With no isClipReadyToShare set, a clip counts as not ready and the other tutorial is chosen.
    if (quest->questType == EQuestType::ShareClip && !(isClipReadyToShare && isClipReadyToShare())) {
        tutorial = kNoClipTutorial;
    }
    // A kind without a name yields an empty string here, so there is no tutorial to ask for.
    if (tutorial.empty()) {
        Engine::Log::Warning("QuestManager: quest {} has kind {}, which has no tutorial", data.questIndex,
                             static_cast<std::int32_t>(quest->questType));
        return;
    }
    TutorialManager* manager = TutorialManager::instance;
    if (manager == nullptr) {
        Engine::Log::Error("QuestManager: no TutorialManager in the scene to play \"{}\"", tutorial);
        return;
    }
    manager->PlayTutorial(tutorial);
}
