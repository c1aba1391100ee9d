/*
 * Writes small asset files under two root folders and checks how Resources finds, loads, caches,
 * refuses and cancels them, both on the calling thread and in the background. The fixture lays out
 * the files and sets the roots before each test and clears Resources after it. Slow loads are
 * played by a gate: a test installs it, starts the load, waits until the loader has been entered,
 * and only then opens the gate or cancels, so the outcome does not hang on thread timing. The last
 * test leaves files aside and builds game objects from a registered template.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "base/log.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/component.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

// Copies value at the moment Awake runs, so a test can tell whether the fields were set before or
// after waking.
class Wired : public Component {
public:
    int value = 0;
    // Starts at -1 to keep "never woken" apart from 0, which would mean woken before value was
    // set.
    int valueAtAwake = -1;

protected:
    void Awake() override { valueAtAwake = value; }
};

class ResourcesTest : public ::testing::Test {
protected:
    GameHost host;
    void SetUp() override {
        std::filesystem::create_directories(host.dataDir() / "high" / "Texts");
        std::filesystem::create_directories(host.dataDir() / "low" / "Texts");
        // The same asset name holds different text in each root, so the text read back tells which
        // root served it. Each temporary stream closes at the end of its statement, so the files
        // are complete before a load reads them.
        std::ofstream(host.dataDir() / "high" / "Texts" / "greeting.txt") << "hand-made";
        std::ofstream(host.dataDir() / "low" / "Texts" / "greeting.txt") << "generated";
        std::ofstream(host.dataDir() / "low" / "Texts" / "other.csv") << "a,b";
        // The order matters: "high" comes first and so hides the greeting in "low", while
        // other.csv is found only by going on to the second root.
        Resources::SetRoots({host.dataDir() / "high", host.dataDir() / "low"});
    }
    // Runs while host still exists, and passes true as the cancel test does when it expects a
    // running load to be stopped too.
    void TearDown() override { Resources::Clear(true); }
};

// Polls a background load as the game would, once a "frame"; false if it never ends
// (only a bound against a broken load hanging the suite, not a speed check).
template <class T>
bool Finishes(Resources::AsyncLoad<T>& load) {
    // 10000 polls with a sleep of at least 1 ms between them give a slow machine ten seconds or
    // more before the load counts as stuck.
    for (int i = 0; i < 10000; ++i) {
        if (load.done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// What a held load saw when its loader returned.
struct Held {
    bool sawCancel = false;
    // The limit as read on the loader's own thread, to be compared with the one in force when the
    // load started.
    std::uintmax_t maxTextBytes = 0;
};

// A loader for Held files that waits until the test lets it go or the load is cancelled,
// as a long decode would be under way. The state is shared with the loader's thread.
struct Gate {
    // The flags are atomic because the test thread and the loader's thread read and write them at
    // the same time.
    std::atomic<bool> open{false};
    std::atomic<bool> entered{false};
    std::atomic<bool> cancelled{false};  // the loader returned because of a cancel

    // Registers a loader that holds its own reference to the gate, so the gate outlives a test's
    // local pointer. Tests install a gate more than once and count on the newest one being used by
    // the next load.
    static std::shared_ptr<Gate> Install() {
        auto gate = std::make_shared<Gate>();
        Resources::RegisterLoader<Held>({".held"}, [gate](const std::filesystem::path&) {
            gate->entered = true;
            // A deadline for a cancel that never arrives: the loader then returns with cancelled
            // still false, and the test fails instead of hanging.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!gate->open && !Resources::LoadCancelled() && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Asked again after the loop, since the loop also ends when the gate opens or the time
            // runs out.
            gate->cancelled = Resources::LoadCancelled();
            return std::make_shared<Held>(Held{Resources::LoadCancelled(), Resources::limits().maxTextBytes});
        });
        return gate;
    }
    // Gives up quietly after 10000 polls, so a loader that never starts shows in the caller's
    // later checks.
    void WaitUntilEntered() const {
        for (int i = 0; i < 10000 && !entered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

}  // namespace

TEST_F(ResourcesTest, EarlierRootsOverrideLaterOnesAndLoadsAreCached) {
    auto greeting = Resources::Load<TextAsset>("Texts/greeting");
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->text, "hand-made");
    // Compares pointers, not texts: the second load must hand out the very same asset.
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/greeting"), greeting);
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/other")->text, "a,b");
}

// Runs every bad path through each kind of load, since all of them must refuse in the same way: no
// asset and exactly one error line.
TEST_F(ResourcesTest, MissingOrEscapingPathsReturnEmptyAndLogOneError) {
    Sprite::RegisterLoader();
    const struct {
        const char* kind;
        std::function<bool(const char*)> loads;
    } kinds[] = {
        {"text", [](const char* path) { return Resources::Load<TextAsset>(path) != nullptr; }},
        {"picture", [](const char* path) { return Resources::Load<Sprite>(path) != nullptr; }},
        {"text in the background",
         [](const char* path) {
             auto load = Resources::LoadAsync<TextAsset>(path);
             // Counts a load that is still pending as a failure, so a bad path must be settled by
             // the time LoadAsync returns.
             return !load.done() || load.asset() != nullptr;
         }},
    };
    for (const auto& kind : kinds) {
        for (const char* path : {"Texts/missing", "../outside", "/etc/passwd", ""}) {
            SCOPED_TRACE(std::string(kind.kind) + " " + path);
            // A new capture for each path keeps the count at one line per refusal.
            LogCapture capture;
            EXPECT_FALSE(kind.loads(path));
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_EQ(capture.lines().at(0).level, LogLevel::Error);
        }
    }
}

TEST_F(ResourcesTest, BackgroundLoadsEndAsLoadWouldAndCacheTheirAsset) {
    // Writes 200 bytes against a limit of 100, so this load has to fail on size although the file
    // exists.
    const auto limited = [this] {
        std::ofstream(host.dataDir() / "low" / "Texts" / "long.txt") << std::string(200, 'x');
        Resources::SetLimits({.maxTextBytes = 100});
    };
    const struct {
        const char* what;
        const char* path;
        std::function<void()> before;
        const char* text;  // null: no asset
        int lines;
    } cases[] = {
        {"a text", "Texts/greeting", [] {}, "hand-made", 0},
        {"a text loaded before", "Texts/other", [] { Resources::Load<TextAsset>("Texts/other"); }, "a,b", 0},
        {"a text over the limit", "Texts/long", limited, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        // Starts after before() has run, so that only lines from the background load are counted.
        LogCapture capture;
        auto load = Resources::LoadAsync<TextAsset>(c.path);
        ASSERT_TRUE(Finishes(load));
        EXPECT_TRUE(load.done());
        EXPECT_EQ(capture.lines().size(), static_cast<std::size_t>(c.lines));
        if (c.text == nullptr) {
            EXPECT_EQ(load.asset(), nullptr);
            continue;
        }
        ASSERT_NE(load.asset(), nullptr);
        EXPECT_EQ(load.asset()->text, c.text);
        EXPECT_EQ(Resources::Load<TextAsset>(c.path), load.asset());  // cached: one asset for all
    }
}

TEST_F(ResourcesTest, ACancelledLoadStopsItsLoaderAndCachesNothing) {
    const struct {
        const char* how;
        // Takes the optional itself, because one of the ways is to destroy the load object.
        std::function<void(std::optional<Resources::AsyncLoad<Held>>&)> cancel;
    } ways[] = {
        {"Cancel", [](auto& load) { load->Cancel(); }},
        {"dropping the load", [](auto& load) { load.reset(); }},
        {"CancelLoads of its kind", [](auto&) { Resources::CancelLoads<Held>(); }},
        {"Clear", [](auto&) { Resources::Clear(true); }},
    };
    std::ofstream(host.dataDir() / "low" / "Texts" / "slow.held") << "";
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // Without this, the next round would be served from the cache and its loader would never
        // be entered.
        Resources::Clear();  // the last round's fresh load
        auto gate = Gate::Install();
        std::optional<Resources::AsyncLoad<Held>> load = Resources::LoadAsync<Held>("Texts/slow");
        // The cancel has to hit a loader that is already running; otherwise gate->cancelled would
        // never be set.
        gate->WaitUntilEntered();
        LogCapture capture;
        way.cancel(load);
        // Nothing waits between the cancel and this check, so each way must itself block until the
        // loader has returned.
        EXPECT_TRUE(gate->cancelled);  // the loader has returned, and because of the cancel
        // Empty after the way that drops the load, which leaves nothing to ask.
        if (load) {
            EXPECT_TRUE(load->done());
            EXPECT_EQ(load->asset(), nullptr);
        }
        // A cancel is a normal end, not an error, so it logs nothing.
        EXPECT_TRUE(capture.lines().empty());
        // A load afterwards runs the loader anew: the cancelled result was not kept.
        gate = Gate::Install();
        // Opened beforehand because Load runs the loader while the caller waits, and a closed gate
        // would hold it up to the deadline.
        gate->open = true;
        const auto fresh = Resources::Load<Held>("Texts/slow");
        ASSERT_NE(fresh, nullptr);
        EXPECT_FALSE(fresh->sawCancel);
    }
}

TEST_F(ResourcesTest, ABackgroundLoaderSeesTheCancelAndTheLimitsOfItsStart) {
    std::ofstream(host.dataDir() / "low" / "Texts" / "slow.held") << "";
    const struct {
        const char* what;
        bool cancel;
    } cases[] = {{"let go", false}, {"cancelled", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto gate = Gate::Install();
        Resources::SetLimits({.maxTextBytes = 10});
        auto load = Resources::LoadAsync<Held>("Texts/slow");
        // Changed while the load is under way. The loader reads its limits only after the gate
        // opens, so seeing 10 and not 20 proves that they were fixed at the start.
        Resources::SetLimits({.maxTextBytes = 20});
        gate->WaitUntilEntered();
        EXPECT_FALSE(Resources::LoadCancelled());  // this thread runs no load
        if (c.cancel) {
            load.Cancel();
            EXPECT_TRUE(gate->cancelled);
            EXPECT_EQ(load.asset(), nullptr);
            continue;
        }
        gate->open = true;
        ASSERT_TRUE(Finishes(load));
        ASSERT_NE(load.asset(), nullptr);
        EXPECT_FALSE(load.asset()->sawCancel);
        EXPECT_EQ(load.asset()->maxTextBytes, 10u);
        EXPECT_EQ(Resources::limits().maxTextBytes, 20u);
        // Drops the finished asset so that the second round runs its loader again.
        Resources::Clear();
    }
}

TEST_F(ResourcesTest, TemplatesAreWiredBeforeTheirComponentsWake) {
    Resources::RegisterTemplate("Prefabs/Wired", [](Transform* parent) {
        GameObject* go = GameObject::Create("Wired", parent);
        // Sets value after AddComponent returns, so Awake sees 5 only if waking is put off until
        // the template is done; waking inside AddComponent would record 0.
        go->AddComponent<Wired>()->value = 5;
        return go;
    });
    GameObject* parent = GameObject::Create("Parent");
    GameObject* made = Resources::Instantiate("Prefabs/Wired", parent->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->parent(), parent->transform());
    EXPECT_EQ(made->GetComponent<Wired>()->valueAtAwake, 5);

    LogCapture capture;
    // A name without a template gives null and one error that names it.
    EXPECT_EQ(Resources::Instantiate("Prefabs/Nothing"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Prefabs/Nothing"), 1);
}
