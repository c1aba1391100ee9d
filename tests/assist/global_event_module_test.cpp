/*
 * Checks a process-wide event bus that keeps a list of listeners for each event name and calls
 * them on emit. A test registers EventActions, each made of an owner object and a callback, emits
 * by name and mostly reads the calls back from a journal its listeners share; the returned id is
 * what removal needs. Several tests change the list from inside a callback, which fixes how the
 * walk reacts to growth, to shifting and to owners that die on the way.
 */
#include "assist/global_event_module.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <string>
#include <vector>

#include "assist/global_event_module_event_names.h"
#include "base/log.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "support/game_host.h"

using Brannoc::Assist::EventAction;
using Brannoc::Assist::GlobalEventModule;
using Names = Brannoc::Assist::GlobalEventModule_EventNames::InGame;

namespace {

// Start of the warning, which ends with the event name. The test compares the whole text, so a
// change of wording or spacing in the module has to be repeated here.
constexpr const char* kUndeclared = "선언되지 않은 이벤트가 호출되었습니다. 이벤트를 구현해주세요 : ";

// A listening component that writes what it heard into a shared journal.
class Listener : public Engine::Component {
public:
    std::string name;
    // Not owned: points at the fixture's vector and must be set before the first event arrives,
    // since both handlers write through it.
    std::vector<std::string>* journal = nullptr;

    // A payload must hold a std::string, or any_cast throws std::bad_any_cast. With payload x
    // listener A writes A:x, without one just A.
    void Heard(const std::any& args) {
        journal->push_back(args.has_value() ? name + ":" + std::any_cast<std::string>(args) : name);
    }
    void HeardNothing() { journal->push_back(name + "!"); }
};

// The bus is process-wide, so every test uses event names of its own.
class EventBusTest : public ::testing::Test {
protected:
    GameHost host;
    // Callbacks write here by pointer or reference, and several tests end with theirs still
    // registered. GoogleTest builds a new fixture for each test, so a test that reused a name
    // could meet callbacks tied to an earlier journal.
    std::vector<std::string> journal;

    // Gives each listener a game object of its own, so that destroying one leaves the others
    // alone. Create has to be given the name before it is moved from below.
    Listener* MakeListener(std::string name) {
        auto* listener = Engine::GameObject::Create(name)->AddComponent<Listener>();
        listener->name = std::move(name);
        listener->journal = &journal;
        return listener;
    }
};

TEST(EventBusIdsTest, TheFirstIdOfTheRunIsZeroAndIdsAreSharedByAllEvents) {
    // Run in a fresh process so that no other test has taken ids before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test program again for the child, so the id counter begins
    // afresh. The child reports through its exit code: 0 just when the ids are 0, 1 and 2, where
    // the 2 for the second IdsA listener shows one counter across events. The empty pattern
    // accepts whatever is written to stderr.
    EXPECT_EXIT(
        {
            Engine::Object owner;
            auto nothing = [](const std::any&) {};
            const int first = GlobalEventModule::AddEvent(std::string_view("IdsA"), EventAction(&owner, nothing));
            const int second = GlobalEventModule::AddEvent(std::string_view("IdsB"), EventAction(&owner, nothing));
            const int third = GlobalEventModule::AddEvent(std::string_view("IdsA"), EventAction(&owner, nothing));
            std::exit(first == 0 && second == 1 && third == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(EventBusTest, ListenersRunInRegistrationOrderWithThePayload) {
    Listener* a = MakeListener("A");
    Listener* b = MakeListener("B");
    const int idA = GlobalEventModule::AddEvent(std::string_view("Order"), EventAction::Bind(a, &Listener::Heard));
    const int idB = GlobalEventModule::AddEvent(std::string_view("Order"), EventAction::Bind(b, &Listener::Heard));
    // Compared relative to idA, as earlier tests in the process may have taken ids.
    EXPECT_EQ(idB, idA + 1);
    GlobalEventModule::EmitEvent(std::string_view("Order"), std::any(std::string("x")));
    GlobalEventModule::EmitEvent(std::string_view("Order"));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:x", "B:x", "A", "B"}));
}

TEST_F(EventBusTest, TheSameCallbackAddedTwiceRunsTwice) {
    Listener* a = MakeListener("A");
    GlobalEventModule::AddEvent(std::string_view("Twice"), EventAction::Bind(a, &Listener::HeardNothing));
    // There is no check for duplicates: each registration is an entry of its own.
    GlobalEventModule::AddEvent(std::string_view("Twice"), EventAction::Bind(a, &Listener::HeardNothing));
    GlobalEventModule::EmitEvent(std::string_view("Twice"));
    EXPECT_EQ(journal, (std::vector<std::string>{"A!", "A!"}));
}

TEST_F(EventBusTest, AnEventNeverListenedToWarnsWithItsName) {
    Engine::LogCapture capture;
    GlobalEventModule::EmitEvent(Names::OnChangedAutoUpgradeStatus);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, Engine::LogLevel::Warning);
    EXPECT_EQ(capture.lines()[0].text, std::string(kUndeclared) + "OnChangedAutoUpgradeStatus");
    // No value means the name was never registered, which differs from the count of 0 left after
    // the last removal.
    EXPECT_FALSE(GlobalEventModule::GetListenerCount(Names::OnChangedAutoUpgradeStatus).has_value());
}

TEST_F(EventBusTest, RemovingTheLastListenerLeavesASilentEmptyList) {
    Listener* a = MakeListener("A");
    const int id = GlobalEventModule::AddEvent(Names::OnCostumeBought, EventAction::Bind(a, &Listener::HeardNothing));
    EXPECT_TRUE(GlobalEventModule::RemoveEvent(Names::OnCostumeBought, id));
    EXPECT_FALSE(GlobalEventModule::RemoveEvent(Names::OnCostumeBought, id));  // already gone

    Engine::LogCapture capture;
    GlobalEventModule::EmitEvent(Names::OnCostumeBought);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(GlobalEventModule::GetListenerCount(Names::OnCostumeBought), 0u);
}

TEST_F(EventBusTest, RemoveNeedsTheEventTheIdBelongsTo) {
    Listener* a = MakeListener("A");
    const int id =
        GlobalEventModule::AddEvent(std::string_view("RemoveOwn"), EventAction::Bind(a, &Listener::HeardNothing));
    GlobalEventModule::AddEvent(std::string_view("RemoveOther"), EventAction::Bind(a, &Listener::HeardNothing));
    // The id is looked up in the named event alone, so a mismatch returns false and leaves the
    // listener in place, as the emit below shows.
    EXPECT_FALSE(GlobalEventModule::RemoveEvent(std::string_view("RemoveOther"), id));
    EXPECT_FALSE(GlobalEventModule::RemoveEvent(std::string_view("RemoveNever"), id));
    GlobalEventModule::EmitEvent(std::string_view("RemoveOwn"));
    EXPECT_EQ(journal, (std::vector<std::string>{"A!"}));
}

TEST_F(EventBusTest, ADestroyedOwnerIsPurgedAndNotCalled) {
    Listener* a = MakeListener("A");
    Listener* b = MakeListener("B");
    GlobalEventModule::AddEvent(std::string_view("Purge"), EventAction::Bind(a, &Listener::HeardNothing));
    GlobalEventModule::AddEvent(std::string_view("Purge"), EventAction::Bind(b, &Listener::HeardNothing));
    Engine::DestroyImmediate(a->gameObject());  // the memory is gone: calling it would be a use after free
    EXPECT_EQ(GlobalEventModule::GetListenerCount(std::string_view("Purge")), 2u);  // kept until the next emit

    // The emit drops the dead entry, so the count falls from 2 to 1, and B still runs.
    GlobalEventModule::EmitEvent(std::string_view("Purge"));
    EXPECT_EQ(journal, (std::vector<std::string>{"B!"}));
    EXPECT_EQ(GlobalEventModule::GetListenerCount(std::string_view("Purge")), 1u);

    // The ordinary destroy (done at once outside a frame) is seen the same way.
    Engine::Destroy(b->gameObject());
    GlobalEventModule::EmitEvent(std::string_view("Purge"));
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(GlobalEventModule::GetListenerCount(std::string_view("Purge")), 0u);
}

TEST_F(EventBusTest, AListenerAddedDuringTheEmitRunsInTheSameEmit) {
    Listener* a = MakeListener("A");
    Listener* late = MakeListener("Late");
    // New entries go to the end, and the walk must reach them by the live length: one A and 64
    // Late! make 65 entries. An iterator or a length kept from before the callback would not do.
    // The size check lets just the first call register.
    GlobalEventModule::AddEvent(std::string_view("Grow"), EventAction(a, [&](const std::any&) {
                                    journal.emplace_back("A");
                                    // Enough registrations to move the list while it is being walked.
                                    if (journal.size() == 1) {
                                        for (int i = 0; i < 64; ++i) {
                                            GlobalEventModule::AddEvent(
                                                std::string_view("Grow"),
                                                EventAction::Bind(late, &Listener::HeardNothing));
                                        }
                                    }
                                }));
    GlobalEventModule::EmitEvent(std::string_view("Grow"));
    ASSERT_EQ(journal.size(), 65u);
    EXPECT_EQ(journal.back(), "Late!");
}

TEST_F(EventBusTest, RemovingDuringTheEmitShiftsTheWalk) {
    // A removes the listener after it, which therefore is not called; C, shifted into
    // its place, still is.
    Listener* a = MakeListener("A");
    Listener* c = MakeListener("C");
    // Captured by reference, because A's callback is registered before B has an id; the value is
    // read when the emit runs.
    int idB = -1;
    GlobalEventModule::AddEvent(std::string_view("Shift"), EventAction(a, [&](const std::any&) {
                                    journal.emplace_back("A");
                                    GlobalEventModule::RemoveEvent(std::string_view("Shift"), idB);
                                }));
    // B has c as its owner, so its absence from the journal comes from the removal and not from a
    // dead owner.
    idB = GlobalEventModule::AddEvent(std::string_view("Shift"),
                                      EventAction(c, [&](const std::any&) { journal.emplace_back("B"); }));
    GlobalEventModule::AddEvent(std::string_view("Shift"), EventAction::Bind(c, &Listener::HeardNothing));
    // Positions are A 0, B 1, C 2. During step 0 B goes and C moves to 1, which is where the walk
    // goes next.
    GlobalEventModule::EmitEvent(std::string_view("Shift"));
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "C!"}));
}

TEST_F(EventBusTest, AnOwnerDestroyedByAnEarlierListenerIsSkipped) {
    Listener* a = MakeListener("A");
    Listener* b = MakeListener("B");
    // Owners have to be checked right before each call; a single check at the start of the emit
    // would still find b alive and then call into a destroyed object.
    GlobalEventModule::AddEvent(std::string_view("Kill"), EventAction(a, [&](const std::any&) {
                                    journal.emplace_back("A");
                                    Engine::DestroyImmediate(b->gameObject());
                                }));
    GlobalEventModule::AddEvent(std::string_view("Kill"), EventAction::Bind(b, &Listener::HeardNothing));
    GlobalEventModule::EmitEvent(std::string_view("Kill"));
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
}

TEST_F(EventBusTest, AnEmitInsideAnEmitRunsToItsEnd) {
    Listener* a = MakeListener("A");
    Listener* b = MakeListener("B");
    GlobalEventModule::AddEvent(std::string_view("Outer"), EventAction(a, [&](const std::any&) {
                                    journal.emplace_back("outer");
                                    GlobalEventModule::EmitEvent(std::string_view("Inner"));
                                }));
    // Registered after the callback that emits it, which works since the name is looked up at emit
    // time.
    GlobalEventModule::AddEvent(std::string_view("Inner"), EventAction::Bind(b, &Listener::HeardNothing));
    GlobalEventModule::AddEvent(std::string_view("Outer"), EventAction::Bind(b, &Listener::HeardNothing));
    GlobalEventModule::EmitEvent(std::string_view("Outer"));
    // The first B! comes from Inner, the second from Outer going on once the nested emit has
    // returned.
    EXPECT_EQ(journal, (std::vector<std::string>{"outer", "B!", "B!"}));
}

TEST_F(EventBusTest, NamesOfOtherKindsUseTheirText) {
    Listener* a = MakeListener("A");
    GlobalEventModule::AddEvent(std::string("Texts"), EventAction::Bind(a, &Listener::HeardNothing));
    // The number is turned into its text, so 42 and "42" share one list of listeners.
    GlobalEventModule::AddEvent(42, EventAction::Bind(a, &Listener::Heard));
    GlobalEventModule::EmitEvent("Texts");  // a C string names the same event
    GlobalEventModule::EmitEvent(std::string_view("42"), std::any(std::string("n")));  // and 42 is "42"
    EXPECT_EQ(journal, (std::vector<std::string>{"A!", "A:n"}));
}

TEST_F(EventBusTest, AListenerWithoutAnOwnerIsNeverCalled) {
    GlobalEventModule::AddEvent(std::string_view("Ownerless"),
                                EventAction(nullptr, [&](const std::any&) { journal.emplace_back("called"); }));
    // A null owner is handled like a destroyed one: the emit drops the entry without calling it,
    // leaving a known event with 0 listeners.
    GlobalEventModule::EmitEvent(std::string_view("Ownerless"));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(GlobalEventModule::GetListenerCount(std::string_view("Ownerless")), 0u);
}

}  // namespace
