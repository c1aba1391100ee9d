/*
 * Checks the ready-made dialogs from the press of a button to the closed slot. The first group
 * runs in the real game scene with built assets and English texts; it opens dialogs through the
 * manager, presses buttons by their scene path or through the event system, and steps the host
 * past the tweens. Assets and localization are shared state, so the fixture loads them before the
 * scene is built and unloads them after each test. The last group puts two dialogs with literal
 * texts into slots of the small rig, where the callbacks travel inside the argument record.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "assist/sound_manager.h"
#include "base/log.h"
#include "core/game_scene_popup_index.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/rect_transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/text/localized_text.h"
#include "engine/text/text.h"
#include "engine/widgets/event_system.h"
#include "popup_rig.h"
#include "scene/game_scene.h"
#include "support/built_assets.h"
#include "ui/standard_popups.h"

using namespace Engine;

namespace {

// Returns the result instead of asserting it, because it runs as a member initializer, where a
// failed assertion could not stop the test. SetUp checks the value.
bool UseAssetRoot() {
    UseBuiltAssets();
    // Drops whatever table is loaded at this point, so that the language is set from the assets
    // chosen just above.
    Localization::Unload();
    return Localization::SetLanguage("English");
}

// The real game scene with the generated art and the term table.
class GameScenePopupsTest : public ::testing::Test {
protected:
    // Must stay above host. Members are initialized in order of declaration, and the scene needs
    // its assets and language when it is built.
    bool english = UseAssetRoot();
    GameHost host{GameScene::Build, 5};
    // The scene makes its own manager, so the tests reach it through the static instance and not
    // through a rig.
    PopupManager& pm() { return *PopupManager::instance; }

    void SetUp() override {
        ASSERT_TRUE(english);
        // A fatal failure here keeps the test body from running, which matters because pm()
        // dereferences this pointer unchecked.
        ASSERT_NE(PopupManager::instance, nullptr);
    }
    // Runs while the host and its scene still exist, since the fixture's members are destroyed
    // afterwards.
    void TearDown() override {
        Resources::Clear();
        Resources::SetRoots({});
        Localization::Unload();
    }
    GameObject* alert() { return host.Find("PopupCanvas/Popups/Alert_Popup"); }
    GameObject* twoWay() { return host.Find("PopupCanvas/Popups/TwoWay_Popup"); }
    // Reads the text that is displayed, from the Text beside the LocalizedText. Comparing term()
    // alone would pass even if no translation had been found.
    static std::string Shown(const Ref<LocalizedText>& text) { return text->GetComponent<Text>()->text(); }
    static Vector2 Size(GameObject* dialog) { return dialog->rectTransform()->sizeDelta(); }
    // The close sound's sources, each with its group.
    static std::vector<std::string> PopSounds() {
        std::vector<std::string> groups;
        const auto& playing = Brannoc::Assist::SoundManager::instance->audioSourcesInPlaying;
        // The sound has no entry until it is played, so a missing key gives an empty list and not
        // a failure. One name per source also lets the tests count how often the sound plays.
        if (auto it = playing.find("Sounds/SFX/pop"); it != playing.end()) {
            for (const auto& [id, setting] : it->second) groups.push_back(setting->GetGroup());
        }
        return groups;
    }
};

TEST_F(GameScenePopupsTest, DialogsWaitHiddenInTheirSlotsWithTextsAndButtons) {
    EXPECT_EQ(pm().gameObject(), host.Find("PopupCanvas/Popups"));
    EXPECT_EQ(pm().popupObjects.size(), static_cast<std::size_t>(kGameScenePopupCount));
    // Slots 3 and 4 are written as numbers here, which pins the enum's values to the scene's
    // layout.
    EXPECT_EQ(pm().popupObjects[3].get(), alert());
    EXPECT_EQ(pm().popupObjects[4].get(), twoWay());
    EXPECT_EQ(pm().backPanel.get(), host.Find("PopupCanvas/Popups/Shade"));
    for (GameObject* dialog : {alert(), twoWay(), host.Find("PopupCanvas/Popups/Shade")}) {
        EXPECT_FALSE(dialog->activeSelf()) << dialog->name();
    }
    // Waiting dialogs are shrunk to zero as well as inactive, so that the first opening can grow
    // from nothing.
    EXPECT_FLOAT_EQ(ScaleX(alert()), 0.0f);
    // The opening code writes its texts through these references, so they must be connected when
    // the scene is built.
    EXPECT_NE(alert()->GetComponent<Alert_Popup>()->titleText.get(), nullptr);
    EXPECT_NE(alert()->GetComponent<Alert_Popup>()->contentText.get(), nullptr);
    EXPECT_NE(host.Find("PopupCanvas/Popups/Alert_Popup/OkButton"), nullptr);
    EXPECT_NE(host.Find("PopupCanvas/Popups/TwoWay_Popup/YesButton"), nullptr);
    EXPECT_NE(host.Find("PopupCanvas/Popups/TwoWay_Popup/NoButton"), nullptr);
    // The slots the other screens fill are there, in their place.
    EXPECT_EQ(pm().SlotOf(host.Find("PopupCanvas/Popups/RestoreWeapon_Popup")), 0);
    EXPECT_EQ(pm().SlotOf(host.Find("PopupCanvas/Popups/Get10x_Popup")), 1);
}

TEST_F(GameScenePopupsTest, TermListSetsTheTextsAndTheSizeOnlyWithFourEntries) {
    struct Case {
        PopupTermList terms;
        const char* title;    // English text shown
        const char* content;  // the whole text, or its opening when it ends with a line break
        Vector2 size;
    };
    // The size is taken from the terms when there are exactly four and the last two are numbers:
    // "900" and "1200" give 900 by 1200. Two, three or five entries give the default 850 by 600,
    // and so does "wide" in place of a width, even though the height beside it is valid.
    const Case cases[] = {
        {{"AbilityInfoTitle", "AbilityInfoContext", "900", "1200"},
         "Abilities",
         // Several lines of odds and prices: the opening of the table's text is enough here.
         "Six slots, each with a rank and an effect. A reroll draws every unlocked slot again.\n",
         {900, 1200}},
        // The next opening with two entries returns to the default size.
        {{"NotEnoughGemTitle", "NotEnoughGemContent"}, "Not Enough Gems", "You do not have enough gems.", {850, 600}},
        {{"AscensionTabLockedAlertTitle", "AscensionTabLockedAlertContext", "850", "800"},
         "Ascension Locked",
         "Collect more weapon fragments to ascend for the first time.",
         {850, 800}},
        {{"SwordMaxLevelTitle", "SwordMaxLevelContext", "1000"},
         "Maximum Level",
         "This weapon cannot be forged any higher.",
         {850, 600}},
        {{"HammerTransLockedTitle", "HammerTransLockedContext", "900", "1200", "7"},
         "Transcendence Locked",
         "Buy the ruby in the ascension shop to unlock hammer transcendence.",
         {850, 600}},
        {{"AbilityLockedTitle", "AbilityLockedContext", "wide", "800"},
         "Abilities Locked",
         "Buy the spell book in the ascension shop to unlock abilities.",
         {850, 600}},
    };
    // Both dialogs must treat the list alike, so the same table runs against each of them.
    for (GameScenePopupIndex slot : {GameScenePopupIndex::Alert_Popup, GameScenePopupIndex::TwoWay_Popup}) {
        GameObject* object = pm().popupObjects[PopupManager::SlotValue(slot)].get();
        auto* dialog = object->GetComponent<PopupObjectParent>();
        // Just one of the two casts succeeds. The classes each have their own titleText and
        // contentText, so the text references are picked from whichever is not null.
        auto* a = dynamic_cast<Alert_Popup*>(dialog);
        auto* t = dynamic_cast<TwoWay_Popup*>(dialog);
        const Ref<LocalizedText>& title = a != nullptr ? a->titleText : t->titleText;
        const Ref<LocalizedText>& content = a != nullptr ? a->contentText : t->contentText;
        for (const Case& c : cases) {
            SCOPED_TRACE(object->name() + " " + c.terms[0] + " with " + std::to_string(c.terms.size()) + " entries");
            // The dialog is not closed between cases. Each opening refills an open one, so a size
            // left over from the case before would show: after 900 by 1200 the next case must fall
            // back to 850 by 600.
            pm().Popup(slot, c.terms, true, nullptr, nullptr);
            EXPECT_EQ(title->term(), c.terms[0]);
            EXPECT_EQ(content->term(), c.terms[1]);
            EXPECT_EQ(Shown(title), c.title);
            const std::string_view expected = c.content;
            // A line break at the end marks the expected text as an opening, compared as a prefix;
            // other texts must match in full.
            if (expected.ends_with('\n')) {
                EXPECT_TRUE(Shown(content).starts_with(expected)) << Shown(content);
            } else {
                EXPECT_EQ(Shown(content), expected);
            }
            EXPECT_FLOAT_EQ(Size(object).x, c.size.x);
            EXPECT_FLOAT_EQ(Size(object).y, c.size.y);
        }
    }
}

TEST_F(GameScenePopupsTest, AlertButtonClosesTheAlert) {
    pm().Popup(GameScenePopupIndex::Alert_Popup, PopupTermList{"NotEnoughGemTitle", "NotEnoughGemContent"});
    // Lets the pop-in finish, so that the press meets a dialog at rest.
    host.StepSeconds(0.4);
    EXPECT_TRUE(host.Find("PopupCanvas/Popups/Shade")->activeSelf());
    ASSERT_NE(Brannoc::Assist::SoundManager::instance, nullptr);
    // Opening plays no close sound, so the one found after the press comes from the close.
    EXPECT_TRUE(PopSounds().empty());
    host.Press("PopupCanvas/Popups/Alert_Popup/OkButton");
    EXPECT_EQ(PopSounds(), std::vector<std::string>{"SFX"}) << "the close sound";
    EXPECT_FALSE(pm().IsOpen(GameScenePopupIndex::Alert_Popup));
    // The shade and the open flag go with the press itself, while the alert's object stays until
    // the shrink has run.
    EXPECT_FALSE(host.Find("PopupCanvas/Popups/Shade")->activeSelf());
    host.StepSeconds(0.4);
    EXPECT_FALSE(alert()->activeSelf());
}

TEST_F(GameScenePopupsTest, YesRunsTheConfirmCallbackOnceThenTheQuestionShrinksAway) {
    int confirmed = 0, declined = 0;
    // Starts at a value that cannot occur. The expected count is 0, so starting at 0 would pass
    // even if the callback never wrote it.
    std::size_t soundsAtCallback = 99;
    pm().Popup(
        GameScenePopupIndex::TwoWay_Popup, PopupTermList{"AreYouSureToBuyTitle", "AreYouSureToBuyContext"}, true,
        [&] {
            ++confirmed;
            soundsAtCallback = PopSounds().size();
        },
        [&] { ++declined; });
    host.StepSeconds(0.4);
    // Pressed through the event system at the button's place on the screen, over the shade.
    EventSystem events;
    const Vector2 yes = host.Find("PopupCanvas/Popups/TwoWay_Popup/YesButton")->transform()->position().xy();
    // Checks that the button, and not the shade or the dialog's background, receives a press at
    // this point. Without it, a failed press could not be told from a failed callback.
    EXPECT_EQ(events.Raycast(yes), host.Find("PopupCanvas/Popups/TwoWay_Popup/YesButton"));
    EXPECT_TRUE(PopSounds().empty());
    events.PointerDown(yes);
    events.PointerUp(yes);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(soundsAtCallback, 0u) << "the callback runs before the close";
    // A single entry, and none yet when the callback ran, so the order is callback first and then
    // one close.
    EXPECT_EQ(PopSounds(), std::vector<std::string>{"SFX"}) << "the close sound";
    EXPECT_FALSE(pm().IsOpen(GameScenePopupIndex::TwoWay_Popup));
    // A second press while it shrinks runs nothing more.
    host.Step(2);
    // The dialog is still shrinking and its buttons still exist, but the close has cleared both
    // callbacks. Neither press may change the counts.
    host.Press("PopupCanvas/Popups/TwoWay_Popup/YesButton");
    host.Press("PopupCanvas/Popups/TwoWay_Popup/NoButton");
    host.StepSeconds(0.4);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(declined, 0);
    EXPECT_FALSE(twoWay()->activeSelf());
    EXPECT_FLOAT_EQ(ScaleX(twoWay()), 0.0f);
}

TEST_F(GameScenePopupsTest, NoRunsTheDeclineCallbackIfThereIsOneAndCloses) {
    // The second pass gives no decline callback. The button must then skip the call and still
    // close the dialog.
    for (bool withDecline : {true, false}) {
        SCOPED_TRACE(withDecline ? "with decline" : "without decline");
        int confirmed = 0, declined = 0;
        pm().Popup(
            GameScenePopupIndex::TwoWay_Popup, PopupTermList{"PostReviewTitle", "PostReviewContext"}, true,
            [&] { ++confirmed; }, withDecline ? PopupAction([&] { ++declined; }) : PopupAction());
        host.Press("PopupCanvas/Popups/TwoWay_Popup/NoButton");
        EXPECT_EQ(declined, withDecline ? 1 : 0);
        EXPECT_EQ(confirmed, 0);
        EXPECT_FALSE(pm().IsOpen(GameScenePopupIndex::TwoWay_Popup));
        // Finishes the shrink, so that the next pass opens a dialog that is fully hidden.
        host.StepSeconds(0.4);
        EXPECT_FALSE(twoWay()->activeSelf());
    }
}

TEST_F(GameScenePopupsTest, ButtonsRunTheCallbacksOfTheLatestOpening) {
    std::string ran;
    pm().Popup(
        GameScenePopupIndex::TwoWay_Popup, PopupTermList{"RequestUpdateTitle", "RequestUpdateContext"}, true,
        [&] { ran += "first"; }, nullptr);
    // No frame passes between this close and the next opening, so both fall into the same frame.
    pm().HidePopup(GameScenePopupIndex::TwoWay_Popup, true);
    pm().Popup(
        GameScenePopupIndex::TwoWay_Popup, PopupTermList{"PostReviewTitle", "PostReviewContext"}, true,
        [&] { ran += "second"; }, nullptr);
    host.Press("PopupCanvas/Popups/TwoWay_Popup/YesButton");
    // The buttons must look up the callbacks when they are pressed. Binding them anew at each
    // opening without removing the old ones would give "firstsecond".
    EXPECT_EQ(ran, "second");
}

TEST_F(GameScenePopupsTest, ConfirmCallbackMayAskAnotherQuestionInTheSameSlot) {
    int secondAnswers = 0;
    pm().Popup(
        GameScenePopupIndex::TwoWay_Popup, PopupTermList{"AreYouSureToBuyTitle", "AreYouSureToBuyContext"}, true,
        [&] {
            // Runs inside the press of Yes, while the first question is still being answered. A
            // handler that then closed the slot regardless would take the new question and its
            // callbacks with it.
            pm().Popup(
                GameScenePopupIndex::TwoWay_Popup,
                PopupTermList{"AreYouSureToAscensionTitle", "AreYouSureToAscensionContext"}, true,
                [&] { ++secondAnswers; }, nullptr);
        },
        nullptr);
    host.Press("PopupCanvas/Popups/TwoWay_Popup/YesButton");
    // Long enough for a shrink to finish, so a close that was wrongly started would be visible as
    // a hidden or smaller dialog.
    host.StepSeconds(0.4);
    ASSERT_TRUE(pm().IsOpen(GameScenePopupIndex::TwoWay_Popup)) << "the new question stays";
    EXPECT_TRUE(twoWay()->activeSelf());
    EXPECT_FLOAT_EQ(ScaleX(twoWay()), 1.0f);
    EXPECT_EQ(twoWay()->GetComponent<TwoWay_Popup>()->titleText->term(), "AreYouSureToAscensionTitle");
    host.Press("PopupCanvas/Popups/TwoWay_Popup/YesButton");
    // The inner callback runs on the second Yes and not on the first, which shows that the first
    // press used its own callback and left the new one in place.
    EXPECT_EQ(secondAnswers, 1);
    EXPECT_FALSE(pm().IsOpen(GameScenePopupIndex::TwoWay_Popup));
}

TEST_F(GameScenePopupsTest, BackKeyAsksWhetherToQuitAndYesQuits) {
    PressBackKey(host);
    ASSERT_TRUE(pm().IsOpen(GameScenePopupIndex::TwoWay_Popup));
    auto* question = twoWay()->GetComponent<TwoWay_Popup>();
    EXPECT_EQ(question->titleText->term(), "ExitGameTitle");
    // The term alone shows which question was asked; the displayed sentence also proves that the
    // table was loaded and applied.
    EXPECT_EQ(Shown(question->titleText), "Leave the Forge?");
    EXPECT_EQ(Shown(question->contentText), "Do you want to quit the game?");
    // The exit question passes two terms and no size, so the default width applies.
    EXPECT_FLOAT_EQ(Size(twoWay()).x, 850.0f);
    EXPECT_FALSE(host.runtime().quitRequested());
    host.Press("PopupCanvas/Popups/TwoWay_Popup/YesButton");
    // Quitting is a request recorded by the runtime, so the test can read it and carry on.
    EXPECT_TRUE(host.runtime().quitRequested());
}

TEST_F(GameScenePopupsTest, BackKeyQuestionAnsweredNoClosesWithoutQuitting) {
    PressBackKey(host);
    host.StepSeconds(0.4);
    // The exit question comes without a decline callback, so No just closes the dialog.
    host.Press("PopupCanvas/Popups/TwoWay_Popup/NoButton");
    host.StepSeconds(0.4);
    EXPECT_FALSE(twoWay()->activeSelf());
    EXPECT_FALSE(host.runtime().quitRequested());
    // The next back press pops the answered question's entry, finds nothing open and asks
    // again; the one after that closes the question.
    PressBackKey(host);
    EXPECT_TRUE(pm().IsOpen(GameScenePopupIndex::TwoWay_Popup));
    // One entry and not two: the press removed the answered question's entry before it added that
    // of the new one.
    EXPECT_EQ(pm().popupStack.size(), 1u);
    PressBackKey(host);
    EXPECT_FALSE(pm().IsOpen(GameScenePopupIndex::TwoWay_Popup));
    EXPECT_TRUE(pm().popupStack.empty());
}

TEST_F(GameScenePopupsTest, EveryStandardTermHasEnglishAndKoreanTexts) {
    // The names must match the table letter for letter, including their uneven spelling: some end
    // in Content and others in Context, and some start in lower case.
    const char* keys[] = {"PopupButtonOk",
                          "PopupButtonYes",
                          "PopupButtonNo",
                          "ExitGameTitle",
                          "ExitGameContext",
                          "NotEnoughGemTitle",
                          "NotEnoughGemContent",
                          "AreYouSureToBuyTitle",
                          "AreYouSureToBuyContext",
                          "AscensionTabLockedAlertTitle",
                          "AscensionTabLockedAlertContext",
                          "AreYouSureToAscensionTitle",
                          "AreYouSureToAscensionContext",
                          "cannotUseAutoUpgradeTitle",
                          "cannotUseAutoUpgradeContent",
                          "AbilityInfoTitle",
                          "AbilityInfoContext",
                          "RerollHighAbilityTitle",
                          "RerollHighAbilityContext",
                          "AbilityLockedTitle",
                          "AbilityLockedContext",
                          "cannotLoadFrequentlyTitle",
                          "cannotLoadFrequentlyContent",
                          "LoadCloudComplete_Title",
                          "LoadCloudComplete_Context",
                          "LoadCloudFail_Title",
                          "LoadCloudFail_Context",
                          "cannotSaveFrequentlyTitle",
                          "cannotSaveFrequentlyContent",
                          "SaveCloudComplete_Title",
                          "SaveCloudComplete_Context",
                          "SaveCloudFailed_Title",
                          "SaveCloudFailed_Context",
                          "RequestUpdateTitle",
                          "RequestUpdateContext",
                          "SkipDirectionLockedTitle",
                          "SkipDirectionLockedContext",
                          "PostReviewTitle",
                          "PostReviewContext",
                          "SwordMaxLevelTitle",
                          "SwordMaxLevelContext",
                          "SkipHammerDirectionLockedTitle",
                          "SkipHammerDirectionLockedContext",
                          "HammerTransLockedTitle",
                          "HammerTransLockedContext",
                          "EventShopLockedTitle",
                          "EventShopLockedContext"};
    for (const char* key : keys) {
        // Names the language explicitly, so both columns are checked although English is the
        // current one. The key is printed because the loop would not otherwise tell which term
        // lacks a text.
        EXPECT_FALSE(Localization::GetTranslation(key, "English").empty()) << key;
        EXPECT_FALSE(Localization::GetTranslation(key, "Korean").empty()) << key;
    }
}

// --- The dialogs with ready texts, in a slot of a small scene ----------------------------------

constexpr int kCollection = static_cast<int>(GameScenePopupIndex::CollectionDetail_Popup);

// Places the two dialogs with literal texts in neighbouring slots. It must be declared before the
// host that builds it and must outlive that host.
struct TypedRig {
    PopupRig rig;
    ConfirmPopup* confirm = nullptr;
    ConfirmCancelPopup* confirmCancel = nullptr;
    void Build() {
        // The collection slot is built without a RecordingDialog, but its neighbour gets one,
        // which has to be removed so that the new dialog is the slot's sole dialog component.
        rig.Build(kCollection);
        GameObject* other = rig.slots[kCollection - 1];
        // The rig's dialogs entry for this slot still points at the destroyed component and must
        // not be read.
        DestroyImmediate(other->GetComponent<RecordingDialog>());
        confirm = rig.slots[kCollection]->AddComponent<ConfirmPopup>();
        confirmCancel = other->AddComponent<ConfirmCancelPopup>();
        // The casts give the list a single element type; the two pointers are of different
        // classes, and without them the list would not compile.
        for (PopupObjectParent* d :
             {static_cast<PopupObjectParent*>(confirm), static_cast<PopupObjectParent*>(confirmCancel)}) {
            GameObject* title = GameObject::CreateUI("Title", d->transform());
            GameObject* body = GameObject::CreateUI("Body", d->transform());
            // Each class has its own titleText and contextText, so the texts are connected through
            // the concrete type. Whatever is not a ConfirmPopup must be the other one, which makes
            // the static_cast below valid.
            if (auto* c = dynamic_cast<ConfirmPopup*>(d)) {
                c->titleText = title->AddComponent<Text>();
                c->contextText = body->AddComponent<Text>();
            } else {
                auto* cc = static_cast<ConfirmCancelPopup*>(d);
                cc->titleText = title->AddComponent<Text>();
                cc->contextText = body->AddComponent<Text>();
            }
        }
    }
};

TEST(TypedPopupsTest, ConfirmPopupShowsItsTextsAndRunsOnConfirmOnceBeforeClosingItsSlot) {
    TypedRig t;
    GameHost host([&t] { t.Build(); });
    PopupManager& pm = *t.rig.manager;
    int confirmed = 0;
    bool openDuringCallback = false;
    ConfirmPopupArgsContainer record{"Done", "All set.",
                                     [&] {
                                         ++confirmed;
                                         // Reads the flag from inside the callback, the one moment
                                         // at which the order of callback and close can be seen.
                                         openDuringCallback = pm.IsOpen(kCollection);
                                     },
                                     kCollection};
    // Both callback parameters are null because this dialog takes its callback from the record.
    pm.Popup(kCollection, record, true, nullptr, nullptr);
    EXPECT_EQ(t.confirm->titleText->text(), "Done");
    EXPECT_EQ(t.confirm->contextText->text(), "All set.");
    t.confirm->HidePopup();
    // A repeated press while the dialog closes. The count must stay at 1.
    t.confirm->HidePopup();
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(openDuringCallback) << "the callback runs before the close";
    EXPECT_FALSE(pm.IsOpen(kCollection));
}

TEST(TypedPopupsTest, ConfirmPopupWithoutSlotIsReportedAndClosesTheSlotThatHoldsIt) {
    TypedRig t;
    GameHost host([&t] { t.Build(); });
    PopupManager& pm = *t.rig.manager;
    LogCapture log;
    // -1 stands for a slot that was not set. It is reported at the opening, and the null callback
    // must not stop the later close.
    pm.Popup(kCollection, ConfirmPopupArgsContainer{"T", "C", nullptr, -1});
    EXPECT_EQ(log.Count(LogLevel::Error, "popupIndex를 설정해야합니다 (int)"), 1);
    EXPECT_TRUE(t.confirm->gameObject()->activeSelf()) << "it still shows";
    // With no usable number in the record, the dialog has to find the slot that holds its own
    // object.
    t.confirm->HidePopup();
    EXPECT_FALSE(pm.IsOpen(kCollection));
}

TEST(TypedPopupsTest, ConfirmCancelPopupRunsOneAnswerAndClosesItsSlot) {
    constexpr int kSlot = kCollection - 1;
    struct Case {
        const char* name;
        bool confirm;
        // An empty value means that the caller named no slot. The dialog must then work out its
        // own.
        std::optional<std::int32_t> slot;
        const char* expected;
    };
    const Case cases[] = {
        {"confirm", true, kSlot, "yes"},
        {"cancel", false, kSlot, "no"},
        {"cancel, no slot in the record", false, std::nullopt, "no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene, so no log line, text or open flag carries over. The rig
        // comes first because the host fills it and is destroyed before it.
        TypedRig t;
        GameHost host([&t] { t.Build(); });
        PopupManager& pm = *t.rig.manager;
        std::string ran;
        LogCapture log;
        pm.Popup(kSlot,
                 ConfirmCancelPopupArgsStruct{"Sure?", "Really.", [&] { ran += "yes"; }, [&] { ran += "no"; }, c.slot});
        EXPECT_EQ(t.confirmCancel->titleText->text(), "Sure?");
        EXPECT_EQ(t.confirmCancel->contextText->text(), "Really.");
        // The notice appears once, and just for the record without a slot; a complete record logs
        // nothing.
        EXPECT_EQ(log.Count(LogLevel::Info, "ConfirmCancelPopupArgsStruct.popupIndex를 꼭 채워주세요!"),
                  c.slot ? 0 : 1);
        // Presses the same button twice. The answer may run once, so the text must be "yes" and
        // not "yesyes".
        for (int press = 0; press < 2; ++press) {
            if (c.confirm) {
                t.confirmCancel->OnComfirmClicked();
            } else {
                t.confirmCancel->OnCancelClicked();
            }
        }
        EXPECT_EQ(ran, c.expected);
        // Also holds for the record without a slot, where closing depends on the dialog finding
        // its slot by itself.
        EXPECT_FALSE(pm.IsOpen(kSlot));
    }
}

}  // namespace
