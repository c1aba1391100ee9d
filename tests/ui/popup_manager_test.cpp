/*
 * Runs a PopupManager on a small rigged scene and checks how opening, closing, pausing and the
 * back key change slots, dialogs, the shade and the manager's lists. The host builds the rig,
 * whose pointers the tests then read directly. Open flags, callbacks and the shade change within a
 * call, while scale follows a tween that needs frames, so tests check flags at once and step the
 * host before they check sizes. RecordingDialog keeps what a dialog held at its start, which shows
 * the order in which the manager filled it. The last tests cover dialogs registered from outside
 * and a script that forwards to several targets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "core/game_scene_popup_index.h"
#include "engine/drawing/image.h"
#include "engine/time/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_system.h"
#include "popup_rig.h"
#include "ui/popup_function_call_script.h"
#include "ui/standard_popups.h"

using namespace Engine;

namespace {

// Plain ints, because the rig's arrays are indexed with them. The shade test also relies on Alert
// < TwoWay < Setting: the rig creates slots in index order, so a higher slot is a later sibling
// and lies on top.
constexpr int kAlert = static_cast<int>(GameScenePopupIndex::Alert_Popup);
constexpr int kTwoWay = static_cast<int>(GameScenePopupIndex::TwoWay_Popup);
constexpr int kSetting = static_cast<int>(GameScenePopupIndex::Setting_Popup);

// An owner for callbacks, which a test can destroy.
class Owner : public Component {};

class PopupManagerTest : public ::testing::Test {
protected:
    PopupRig rig;
    // The host runs Build while it is being constructed, so rig must be declared before it.
    // Members die in reverse order, so the rig's pointers also outlive the scene.
    GameHost host{[this] { rig.Build(); }};
    PopupManager& pm() { return *rig.manager; }
    GameObject* slot(int i) { return rig.slots[i]; }
    RecordingDialog& dialog(int i) { return *rig.dialogs[i]; }
    // Each call makes an object of its own, so destroying one owner leaves the others alive.
    Owner* MakeOwner() { return GameObject::Create("Owner")->AddComponent<Owner>(); }
};

TEST_F(PopupManagerTest, CreationSetsInstanceAndOneClosedFlagPerSlot) {
    EXPECT_EQ(PopupManager::instance, rig.manager);
    EXPECT_EQ(pm().targetIndex, -1);
    // Compares length as well as values, so a flag list shorter than the slot table fails here
    // too.
    EXPECT_EQ(pm().isPopupObjectsAreOpened, std::vector<bool>(kGameScenePopupCount, false));
    EXPECT_EQ(pm().PopupActiveCount(), 0);
}

TEST_F(PopupManagerTest, OpeningPopsInWithOvershootAndClosingShrinksThenHides) {
    pm().Popup(GameScenePopupIndex::Alert_Popup, std::string("a"), true);
    EXPECT_TRUE(slot(kAlert)->activeSelf());
    EXPECT_TRUE(pm().IsOpen(GameScenePopupIndex::Alert_Popup));
    EXPECT_EQ(pm().targetIndex, kAlert);
    EXPECT_FLOAT_EQ(ScaleX(slot(kAlert)), 0.0f);  // the tween starts where a close left it

    float peak = 0.0f;
    // Rounds instead of truncating: a float product such as 17.9999 would become 17 and end the
    // loop one frame before the tween does.
    const auto frames = static_cast<int>(std::lround(PopupManager::kTweenDuration * 60.0f));
    for (int i = 0; i < frames; ++i) {
        host.Step(1);
        // Sampled on each frame because the overshoot has gone again by the last one, where the
        // scale is exactly 1.
        peak = std::max(peak, ScaleX(slot(kAlert)));
    }
    EXPECT_GT(peak, 1.05f) << "out-back overshoots before it settles";
    EXPECT_FLOAT_EQ(ScaleX(slot(kAlert)), 1.0f);
    const Vector3 s = slot(kAlert)->transform()->localScale();
    EXPECT_FLOAT_EQ(s.y, 1.0f);
    EXPECT_FLOAT_EQ(s.z, 1.0f);

    // The flag drops within the call although the object stays active until the shrink ends. Code
    // that asks whether a dialog is open must use IsOpen and not activeSelf.
    pm().HidePopup(GameScenePopupIndex::Alert_Popup, true);
    EXPECT_FALSE(pm().IsOpen(GameScenePopupIndex::Alert_Popup));
    float drawBack = 0.0f;
    // Stops one frame short of the full duration. The single step after the loop must then both
    // reach scale 0 and deactivate the object.
    for (int i = 0; i < frames - 1; ++i) {
        host.Step(1);
        drawBack = std::max(drawBack, ScaleX(slot(kAlert)));
        ASSERT_TRUE(slot(kAlert)->activeSelf()) << "hidden before the shrink ended, frame " << i;
    }
    EXPECT_GT(drawBack, 1.0f) << "in-back draws back before it shrinks";
    host.Step(1);
    EXPECT_FLOAT_EQ(ScaleX(slot(kAlert)), 0.0f);
    EXPECT_FALSE(slot(kAlert)->activeSelf());
}

TEST_F(PopupManagerTest, ReopeningDuringTheShrinkKeepsTheDialogShownAtFullSize) {
    pm().Popup(kAlert, {}, true);
    host.StepSeconds(0.5);
    pm().HidePopup(kAlert, true);
    // Partway through the shrink: small enough to prove that it runs, while the slot is still
    // active.
    host.StepSeconds(0.25);
    EXPECT_LT(ScaleX(slot(kAlert)), 0.9f);
    pm().Popup(kAlert, {}, true);
    // Long enough for the abandoned shrink to have ended as well. If its final step were still
    // pending, it would deactivate the reopened dialog in this time.
    host.StepSeconds(0.6);
    EXPECT_TRUE(slot(kAlert)->activeSelf());
    EXPECT_FLOAT_EQ(ScaleX(slot(kAlert)), 1.0f);
}

TEST_F(PopupManagerTest, OpeningWithoutThePopInShowsTheDialogAtFullSizeAtOnce) {
    pm().Popup(kAlert, {}, true);
    host.StepSeconds(0.5);
    pm().HidePopup(kAlert, true);
    host.StepSeconds(0.1);
    // The third argument turns the pop-in off. The scale must jump to 1 in the call itself, even
    // though a shrink started 0.1 seconds earlier.
    pm().Popup(kAlert, {}, false);
    EXPECT_FLOAT_EQ(ScaleX(slot(kAlert)), 1.0f);
    // Lets the time of the interrupted shrink pass, to show that it neither scales the dialog down
    // nor hides it later.
    host.StepSeconds(0.5);
    EXPECT_TRUE(slot(kAlert)->activeSelf());
    EXPECT_FLOAT_EQ(ScaleX(slot(kAlert)), 1.0f);
}

TEST_F(PopupManagerTest, ShadeSitsUnderTheTopmostOpenDialogAndGoesWithTheLastClose) {
    // True when the shade is the sibling directly before the slot, so nothing lies between the
    // two.
    auto under = [&](int s) {
        return rig.shade->transform()->GetSiblingIndex() + 1 == slot(s)->transform()->GetSiblingIndex();
    };
    EXPECT_FALSE(rig.shade->activeSelf());
    pm().Popup(kTwoWay);
    EXPECT_TRUE(rig.shade->activeSelf());
    EXPECT_TRUE(under(kTwoWay));
    pm().Popup(kAlert);  // drawn below slot 4, so the shade stays under slot 4
    EXPECT_TRUE(under(kTwoWay));
    pm().Popup(kSetting);
    EXPECT_TRUE(under(kSetting));
    // The closed dialog is still active while it shrinks, yet the shade moves down to slot 4 at
    // once. It follows the open flags and not the active objects.
    pm().HidePopup(kSetting, true);
    EXPECT_TRUE(under(kTwoWay));
    pm().HidePopup(kTwoWay, true);
    EXPECT_TRUE(under(kAlert));
    EXPECT_TRUE(rig.shade->activeSelf());

    pm().HidePopup(kAlert, true);
    EXPECT_FALSE(rig.shade->activeSelf()) << "hidden at once";
    EXPECT_TRUE(slot(kAlert)->activeSelf()) << "while the dialog still shrinks";
}

TEST_F(PopupManagerTest, ShadeTakesThePressesMeantForWhatLiesBelow) {
    // A button on the screen under the dialogs' root, where the dialog does not cover it.
    EventSystem events;
    GameObject* below = GameObject::CreateUI("Below", rig.canvas->transform());
    // Puts the button before the dialogs' root among the canvas's children, so the shade lies over
    // it once it is shown.
    below->transform()->SetAsFirstSibling();
    below->rectTransform()->Place({0, 0}, {0, 0}, {50, 50}, {200, 200});
    below->AddComponent<Image>();
    int clicks = 0;
    below->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    rig.shade->GetComponent<Image>()->set_color({0, 0, 0, 0.6f});
    auto tap = [&] {
        events.PointerDown({150, 150});
        events.PointerUp({150, 150});
    };

    // A control tap with the shade hidden. It proves that the point hits the button; otherwise the
    // blocked tap later on would prove nothing.
    tap();
    EXPECT_EQ(clicks, 1);
    pm().Popup(kAlert);
    host.StepSeconds(0.5);
    EXPECT_EQ(events.Raycast({150, 150}), rig.shade);
    tap();
    EXPECT_EQ(clicks, 1);
    pm().HidePopup(kAlert, true);
    // No frame has passed since the close, so the dialog is still shrinking. Presses already reach
    // the button because the shade was hidden within the call.
    tap();
    EXPECT_EQ(clicks, 2) << "the shade goes with the last close";
}

TEST_F(PopupManagerTest, DialogGetsTheOpeningsArgumentAndCallbacksAndLosesTheCallbacksAtTheClose) {
    int confirmed = 0;
    // The argument travels in a std::any, so the dialog must ask for exactly std::int32_t; any
    // other type makes any_cast throw.
    pm().Popup(
        kAlert, std::int32_t{7}, true, [&] { ++confirmed; }, nullptr);
    EXPECT_EQ(dialog(kAlert).calls, (std::vector<std::string>{"start"}));
    // Copied inside PopupStart, so it shows that the argument and callbacks were in place before
    // the start ran and not merely after Popup returned.
    EXPECT_EQ(std::any_cast<std::int32_t>(dialog(kAlert).argsAtStart), 7);
    EXPECT_TRUE(dialog(kAlert).confirmAtStart);
    EXPECT_FALSE(dialog(kAlert).declineAtStart);

    // Opening an open slot fills it in again with the new argument and callbacks.
    pm().Popup(kAlert, std::int32_t{8}, true, nullptr, [] {});
    EXPECT_EQ(dialog(kAlert).starts, 2);
    EXPECT_EQ(std::any_cast<std::int32_t>(dialog(kAlert).myArgs), 8);
    EXPECT_FALSE(dialog(kAlert).confirmAtStart);
    EXPECT_TRUE(dialog(kAlert).declineAtStart);

    pm().HidePopup(kAlert, true);
    // There is no clear between the two starts: reopening an open slot overwrites its contents
    // without closing it first.
    EXPECT_EQ(dialog(kAlert).calls, (std::vector<std::string>{"start", "start", "clear"}));
    EXPECT_FALSE(dialog(kAlert).confirmEvent);
    EXPECT_FALSE(dialog(kAlert).declineEvent);
    EXPECT_EQ(std::any_cast<std::int32_t>(dialog(kAlert).myArgs), 8) << "the argument stays";
    EXPECT_EQ(confirmed, 0) << "the manager never runs a dialog's callbacks itself";

    // A close of a slot that is not open still runs the clear.
    pm().HidePopup(kSetting, true);
    EXPECT_EQ(dialog(kSetting).clears, 1);
}

TEST(PopupManagerPlainSlotTest, SlotWithoutDialogComponentOpensAndClosesSilently) {
    PopupRig rig;
    // Leaves the slot without a RecordingDialog, so rig.dialogs[kAlert] stays null and must not be
    // read here.
    GameHost host([&rig] { rig.Build(kAlert); });
    rig.manager->Popup(kAlert, std::string("x"));
    EXPECT_TRUE(rig.slots[kAlert]->activeSelf());
    EXPECT_EQ(rig.manager->PopupActiveCount(), 1);
    rig.manager->HidePopup(kAlert, true);
    host.StepSeconds(0.5);
    EXPECT_FALSE(rig.slots[kAlert]->activeSelf());
    EXPECT_EQ(rig.manager->PopupActiveCount(), 0);
}

TEST_F(PopupManagerTest, SlotOutsideTheTableOrWithoutObjectIsLoggedAndRaisesNoShade) {
    pm().popupObjects[kSetting] = nullptr;  // a slot the scene left empty
    // Three ways to have no dialog: past the end of the table, below zero, and inside the table
    // with a null object.
    for (int index : {42, -1, kSetting}) {
        SCOPED_TRACE(index);
        // Made anew in each pass, so that the count of one warning refers to this index alone.
        LogCapture log;
        pm().Popup(index, std::string("x"));
        EXPECT_EQ(pm().PopupActiveCount(), 0);
        EXPECT_FALSE(rig.shade->activeSelf());
        // A refused opening must leave the index as it was, which is still -1 because nothing has
        // been opened in this test.
        EXPECT_EQ(pm().targetIndex, -1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "no dialog in slot"), 1);
    }
    LogCapture log;
    pm().HidePopup(-1, true);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no dialog in slot -1"), 1);
}

TEST_F(PopupManagerTest, ResumeRunsOnceWhenTheLastPausingDialogCloses) {
    Owner* owner = MakeOwner();
    int pauses = 0, resumes = 0;
    pm().PauseEvent.emplace_back(owner, [&] { ++pauses; });
    pm().ResumeEvent.emplace_back(owner, [&] { ++resumes; });

    pm().PopupWithPause(kAlert);
    pm().PopupWithPause(kTwoWay);
    // The pause callbacks run for each pausing dialog, but the resume callbacks wait for the last
    // one. A listener must therefore accept several pauses followed by one resume.
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(pm().pauseTargetList, (std::vector<std::int32_t>{kAlert, kTwoWay}));
    EXPECT_TRUE(pm().IsOpen(kTwoWay));

    // Two dialogs hold the pause. Closing slot 3 leaves slot 4 holding it, so resumes stays 0;
    // closing slot 4 raises it to 1.
    pm().HidePopup(kAlert, true);
    EXPECT_EQ(resumes, 0);
    pm().HidePopup(kTwoWay, true);
    EXPECT_EQ(resumes, 1);
    pm().HidePopup(kTwoWay, true);
    EXPECT_EQ(resumes, 1) << "nothing is left to resume";
}

TEST_F(PopupManagerTest, PauseCallbacksWithoutALiveOwnerAreDroppedFromTheList) {
    Owner* kept = MakeOwner();
    Owner* gone = MakeOwner();
    std::string order;
    // Four entries: one without an owner, two whose owner lives, and one whose owner is destroyed
    // below. An action without an owner may serve as a dialog's callback, but it does not survive
    // in this list.
    pm().PauseEvent = {PopupAction([&] { order += "free "; }), PopupAction(kept, [&] { order += "a "; }),
                       PopupAction(gone, [&] { order += "gone "; }), PopupAction(kept, [&] { order += "b "; })};
    DestroyImmediate(gone->gameObject());
    pm().PopupWithPause(kAlert);
    // The survivors also keep their order. Dropping two of the four entries leaves a list of two.
    EXPECT_EQ(order, "a b ");
    EXPECT_EQ(pm().PauseEvent.size(), 2u);
}

TEST_F(PopupManagerTest, HidePopupAllClearsAndHidesEveryOpenSlotAtOnce) {
    Owner* owner = MakeOwner();
    int resumes = 0;
    pm().ResumeEvent.emplace_back(owner, [&] { ++resumes; });
    // The two openings differ on purpose: this one adds a back-key entry, the next one holds the
    // pause. HidePopupAll must release the pause but keeps the entry.
    pm().PopupWithAutoCancel(kAlert);
    pm().PopupWithPause(kSetting);
    pm().HidePopupAll();
    for (int s : {kAlert, kSetting}) {
        EXPECT_EQ(dialog(s).clears, 1) << s;
        // Checked without stepping a frame: unlike HidePopup, this close has no shrink.
        EXPECT_FALSE(slot(s)->activeSelf()) << s;
        EXPECT_FALSE(pm().IsOpen(s)) << s;
    }
    EXPECT_EQ(dialog(kTwoWay).clears, 0) << "closed slots are left alone";
    EXPECT_FALSE(rig.shade->activeSelf());
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(pm().pauseTargetList.empty());
    EXPECT_EQ(pm().popupStack.size(), 1u) << "the back-key stack is not touched";

    pm().Popup(kAlert);
    host.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ScaleX(slot(kAlert)), 1.0f) << "the next opening pops in again";
}

// --- Back key ------------------------------------------------------------------------------

TEST_F(PopupManagerTest, BackKeyWithNothingOpenAsksTheExitQuestionAndAgainClosesIt) {
    LogCapture log;
    PressBackKey(host);
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const LogLine& l) {
        return l.level == LogLevel::Info && l.text == "남은 팝업이 없을 떄 뒤로가기를 구현해주세요!";
    }));
    ASSERT_TRUE(pm().IsOpen(GameScenePopupIndex::TwoWay_Popup));
    EXPECT_EQ(std::any_cast<PopupTermList>(dialog(kTwoWay).myArgs),
              (PopupTermList{"ExitGameTitle", "ExitGameContext"}));
    EXPECT_TRUE(dialog(kTwoWay).confirmAtStart);
    EXPECT_FALSE(dialog(kTwoWay).declineAtStart);
    ASSERT_EQ(pm().popupStack.size(), 1u);
    // The entry is a map with a single pair, slot 4 to true. The question enters the stack like an
    // auto-cancel dialog, which is how the next press can close it.
    EXPECT_EQ(pm().popupStack.back(), (std::map<std::int32_t, bool>{{kTwoWay, true}}));

    PressBackKey(host);
    EXPECT_FALSE(pm().IsOpen(kTwoWay));
    EXPECT_EQ(dialog(kTwoWay).starts, 1) << "no new question";
    EXPECT_TRUE(pm().popupStack.empty());
    EXPECT_FALSE(pm().tempDictionary.has_value());

    // Asked again, its positive answer quits the game.
    PressBackKey(host);
    ASSERT_TRUE(pm().IsOpen(kTwoWay));
    EXPECT_FALSE(host.runtime().quitRequested());
    // Called directly, in place of a Yes button, because the recording dialog has no buttons.
    dialog(kTwoWay).confirmEvent();
    EXPECT_TRUE(host.runtime().quitRequested());
}

TEST_F(PopupManagerTest, BackKeyLeavesADialogOpenedWithoutAutoCancel) {
    pm().Popup(kAlert);
    // This opening left no entry on the stack, so there is nothing to close. The dialog still
    // counts as open, so the exit question is not asked either.
    PressBackKey(host);
    PressBackKey(host);
    EXPECT_TRUE(pm().IsOpen(kAlert));
    EXPECT_FALSE(pm().IsOpen(kTwoWay));
    EXPECT_EQ(dialog(kTwoWay).starts, 0);
}

TEST_F(PopupManagerTest, BackKeyClosesTheMostRecentAutoCancelDialogFirst) {
    pm().PopupWithAutoCancel(kAlert);
    pm().PopupWithAutoCancel(kSetting);
    PressBackKey(host);
    EXPECT_FALSE(pm().IsOpen(kSetting));
    EXPECT_TRUE(pm().IsOpen(kAlert));
    PressBackKey(host);
    EXPECT_FALSE(pm().IsOpen(kAlert));
    EXPECT_EQ(dialog(kTwoWay).starts, 0) << "something was still open at each press";
    PressBackKey(host);
    EXPECT_TRUE(pm().IsOpen(kTwoWay));
}

TEST_F(PopupManagerTest, ExitQuestionClosedByItsOwnButtonLeavesItsEntryForTheNextBackPress) {
    PressBackKey(host);
    // Closing a slot this way does not remove its stack entry, so one entry for slot 4 remains
    // although nothing is open.
    pm().HidePopup(kTwoWay, true);  // "no"
    ASSERT_EQ(pm().popupStack.size(), 1u);

    // Another question in slot 4: the stale entry closes it, without its callbacks.
    int answered = 0;
    pm().Popup(
        kTwoWay, PopupTermList{"BuyTitle", "BuyContext"}, true, [&] { ++answered; }, nullptr);
    // The entry names a slot and not an opening, so it closes whatever slot 4 shows now.
    PressBackKey(host);
    EXPECT_FALSE(pm().IsOpen(kTwoWay));
    EXPECT_EQ(answered, 0);
    // One start for the exit question and one for the purchase; the press itself asked nothing
    // new.
    EXPECT_EQ(dialog(kTwoWay).starts, 2);

    // With the stack empty and nothing open, the exit question comes back.
    PressBackKey(host);
    EXPECT_TRUE(pm().IsOpen(kTwoWay));
    EXPECT_EQ(dialog(kTwoWay).starts, 3);
}

TEST_F(PopupManagerTest, CancelActionRunsOnTheNextBackPressInsteadOfTheExitQuestion) {
    Owner* owner = MakeOwner();
    int cancels = 0;
    pm().AddAutoCancel(PopupAction(owner, [&] { ++cancels; }));
    PressBackKey(host);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(pm().IsOpen(kTwoWay));
    // The action is used up by the press that ran it, so the next press asks the exit question.
    EXPECT_FALSE(pm().notPopupButAbleToCancelAction);
    PressBackKey(host);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(pm().IsOpen(kTwoWay));
}

TEST_F(PopupManagerTest, CancelActionThatRegistersAnotherKeepsTheNewOne) {
    Owner* owner = MakeOwner();
    std::string ran;
    const PopupAction second(owner, [&] { ran += "second "; });
    pm().AddAutoCancel(PopupAction(owner, [&] {
        // Registers the second action while the first is still running. If the manager emptied its
        // field after the call instead of before it, the new action would be lost.
        ran += "first ";
        pm().AddAutoCancel(second);
    }));
    PressBackKey(host);
    EXPECT_TRUE(pm().notPopupButAbleToCancelAction == second);
    PressBackKey(host);
    EXPECT_EQ(ran, "first second ");
    EXPECT_FALSE(pm().notPopupButAbleToCancelAction);
}

TEST_F(PopupManagerTest, CancelActionWithoutALiveOwnerIsNeitherRunNorCleared) {
    Owner* owner = MakeOwner();
    int runs = 0;
    for (bool ownerless : {true, false}) {
        SCOPED_TRACE(ownerless ? "no owner" : "destroyed owner");
        // Resets the state left by the previous pass. HidePopupAll does not touch the back-key
        // stack, so that needs a clear of its own.
        pm().HidePopupAll();
        pm().popupStack.clear();
        pm().AddAutoCancel(ownerless ? PopupAction([&] { ++runs; }) : PopupAction(owner, [&] { ++runs; }));
        if (!ownerless) DestroyImmediate(owner->gameObject());
        PressBackKey(host);
        EXPECT_EQ(runs, 0);
        // The bool test tells whether a function is set, not whether it can still run. Such an
        // action stays in the field until RemoveAutoCancel or a new registration replaces it.
        EXPECT_TRUE(pm().notPopupButAbleToCancelAction);
        EXPECT_TRUE(pm().IsOpen(kTwoWay)) << "it does not count as something closed";
        pm().RemoveAutoCancel();
        EXPECT_FALSE(pm().notPopupButAbleToCancelAction);
    }
}

TEST_F(PopupManagerTest, ActionOfADestroyedOwnerNeverRuns) {
    Owner* owner = MakeOwner();
    int runs = 0;
    const PopupAction action(owner, [&] { ++runs; });
    action();
    DestroyImmediate(owner->gameObject());
    // Calling an action whose owner is gone does nothing, so a holder need not check before the
    // call.
    action();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(action) << "still set, only its owner is gone";
    EXPECT_FALSE(action.HasOwner());
}

// --- Slots filled by other builders ----------------------------------------------------------

TEST(PopupRegistrationTest, DialogsRegisteredBeforeTheManagerWakeGetTheirSlots) {
    PopupRig rig;
    GameObject* restore = nullptr;
    GameHost host([&] {
        restore = GameObject::CreateUI("Restore");
        restore->SetActive(false);
        // Static, so it works before a manager exists. The object waits in a shared list until a
        // manager wakes.
        PopupManager::RegisterPopup(GameScenePopupIndex::RestoreWeapon_Popup, restore);
        rig.Build();
        // Build put its own object in slot 0, so the slot is emptied to make room. This works
        // because the manager wakes after the builder returns.
        rig.manager->popupObjects[0] = nullptr;
    });
    EXPECT_EQ(rig.manager->popupObjects[0].get(), restore);
    EXPECT_TRUE(PopupManager::TakeRegisteredPopups().empty()) << "taken once";
    EXPECT_EQ(rig.manager->SlotOf(restore), 0);
    EXPECT_EQ(rig.manager->SlotOf(rig.canvas), -1);
    rig.manager->Popup(GameScenePopupIndex::RestoreWeapon_Popup, std::int32_t{12});
    EXPECT_TRUE(restore->activeSelf());
}

TEST(PopupRegistrationTest, InstanceIsClearedWhenItsManagerIsDestroyed) {
    PopupRig rig;
    {
        GameHost host([&] { rig.Build(); });
        EXPECT_EQ(PopupManager::instance, rig.manager);
        // Destroys the component and leaves its object. rig.manager dangles from here on and must
        // not be used again.
        DestroyImmediate(rig.manager);
        EXPECT_EQ(PopupManager::instance, nullptr);
    }
}

TEST(PopupFunctionCallScriptTest, PassesStartAndClearToEachTarget) {
    PopupRig rig;
    std::array<RecordingDialog*, 2> parts{};
    GameHost host([&] {
        // Leaves this slot without a RecordingDialog, so the script is the dialog component that
        // the manager finds there.
        rig.Build(kSetting);
        auto* script = rig.slots[kSetting]->AddComponent<PopupFunctionCallScript>();
        for (int i = 0; i < 2; ++i) {
            GameObject* part = GameObject::CreateUI("Part" + std::to_string(i), rig.slots[kSetting]->transform());
            parts[i] = part->AddComponent<RecordingDialog>();
            script->targetObjects.emplace_back(part);
        }
        // Its own object as a target must not call itself for ever.
        script->targetObjects.emplace_back(rig.slots[kSetting]);
    });
    auto* script = rig.slots[kSetting]->GetComponent<PopupFunctionCallScript>();
    rig.manager->Popup(
        kSetting, std::string("settings"), true, [] {}, nullptr);
    for (RecordingDialog* part : parts) {
        EXPECT_EQ(part->starts, 1);
        EXPECT_EQ(std::any_cast<std::string>(part->myArgs), "settings");
        EXPECT_TRUE(part->confirmEvent);
    }
    // The script hands the argument and callbacks on to its targets without keeping a copy, so its
    // own fields cannot tell what was opened.
    EXPECT_FALSE(script->myArgs.has_value()) << "its own argument stays unset";
    EXPECT_FALSE(script->confirmEvent);
    rig.manager->HidePopup(kSetting, true);
    for (RecordingDialog* part : parts) {
        EXPECT_EQ(part->clears, 1);
        EXPECT_FALSE(part->confirmEvent);
    }
}

}  // namespace
