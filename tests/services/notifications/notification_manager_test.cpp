// Opened notifications in the game scene, through the desktop's inbox folder as a person or
// a tool would drop them: what is logged, what grants gems (with coins and a save), what is
// moved where, and what is never read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assist/resource_object_pooler.h"
#include "assist/sound_manager.h"
#include "base/log.h"
#include "core/saves/save_manager.h"
#include "effects/coin_burst.h"
#include "effects/gem_ui_text.h"
#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/text/text.h"
#include "platform/push_service.h"
#include "scene/game_scene.h"
#include "services/notifications/notification_manager.h"
#include "support/fresh_game_state.h"
#include "support/game_checks.h"
#include "support/game_host.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// The two values are pasted in unescaped, so they must hold no quotes or backslashes. The count
// goes in as a JSON text, not as a bare number, which Decode refuses.
std::string Reward(std::string_view count, std::string_view type = "remote") {
    return R"({"type": ")" + std::string(type) + R"(", "data": {"RewardCount": ")" + std::string(count) + R"("}})";
}

// Each test runs the game scene while the push service polls folders under the host's data
// directory. Drop writes into the inbox, Poll lets enough time pass, and the test then compares
// gems, saves, folders and log. Members are destroyed in reverse order, so the scene goes first,
// then the push service is reset, and the fresh state goes last.
class Notifications : public ::testing::Test {
protected:
    FreshGameState fresh{QuietGameAfterTheFirstQuest()};
    // The current push service is static and outlives a test. Resetting it on both sides keeps a
    // foreground probe set by one test from reaching the next.
    struct FreshPush {
        FreshPush() { PushService::SetCurrent(nullptr); }
        ~FreshPush() { PushService::SetCurrent(nullptr); }
        FreshPush(const FreshPush&) = delete;
        FreshPush& operator=(const FreshPush&) = delete;
    } push;
    std::optional<GameHost> host;

    // The scene, its first frames run with whatever the inbox holds by then.
    void Start(const std::map<std::string, std::string>& dropped = {}) {
        // The host has to exist before Drop can ask it for the data directory. No frame has run
        // yet at that point, so the dropped files are there for the first poll.
        host.emplace(GameScene::Build, 20261225);
        for (const auto& [name, text] : dropped) Drop(name, text);
        host->Step(10);
    }
    fs::path Folder(const char* which) const {
        return host->dataDir() / DesktopPushService::kNotificationFolder / which;
    }
    fs::path Inbox() const { return Folder(DesktopPushService::kInboxFolder); }
    fs::path Processed() const { return Folder(DesktopPushService::kProcessedFolder); }
    fs::path Rejected() const { return Folder(DesktopPushService::kRejectedFolder); }
    void Drop(const std::string& name, const std::string& text) const {
        fs::create_directories(Inbox());
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // written before the next frame can look at it.
        std::ofstream(Inbox() / name, std::ios::binary) << text;
    }
    // The next poll has come (polls are a second apart in real time).
    void Poll() { host->StepSeconds(NotificationManager::kPollIntervalSeconds + 0.1); }
    static std::set<std::string> Names(const fs::path& folder) {
        std::set<std::string> names;
        // Given an error code, the iterator does not throw for a folder that is missing but ends
        // at once, so a folder not yet made reads as an empty set.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().filename().string());
        return names;
    }
    // The count keeps running, so tests take it before and after and compare the difference.
    static std::uint64_t Saves() { return SaveManager::WriterCounts().asked; }
    // A cast to a reference throws std::bad_cast if the current service is of another kind, so a
    // wrong setup ends the test instead of giving a null pointer.
    static DesktopPushService& Desktop() { return dynamic_cast<DesktopPushService&>(PushService::Current()); }
};

TEST_F(Notifications, ARewardDeliveredTwiceGrantsTwiceAndSavesEachTime) {
    Start();
    const std::int32_t before = SaveManager::data.gem;
    const std::uint64_t savesBefore = Saves();

    Drop("gift.json", Reward("100"));
    Poll();
    EXPECT_EQ(SaveManager::data.gem, before + 100);
    EXPECT_EQ(Saves(), savesBefore + 1);
    EXPECT_EQ(Names(Inbox()), std::set<std::string>{});
    EXPECT_EQ(Names(Processed()), std::set<std::string>{"gift.json"});

    // The same message opened again, under the same name: the first file is kept as it was.
    Drop("gift.json", Reward("100"));
    Poll();
    EXPECT_EQ(SaveManager::data.gem, before + 200);
    EXPECT_EQ(Saves(), savesBefore + 2);
    // The second file gets a number before its extension instead of replacing the first, so both
    // deliveries can still be seen in the folder.
    EXPECT_EQ(Names(Processed()), (std::set<std::string>{"gift.json", "gift-1.json"}));

    // Each file once: later polls find nothing.
    host->StepSeconds(3.0);
    EXPECT_EQ(SaveManager::data.gem, before + 200);
    EXPECT_EQ(Saves(), savesBefore + 2);
    EXPECT_EQ(GameChecks::Saved().gem, before + 200);
}

TEST_F(Notifications, ALocalOneOrABadRewardCountGrantsNothing) {
    Start();
    const std::int32_t before = SaveManager::data.gem;
    const std::uint64_t savesBefore = Saves();
    const std::map<std::string, std::string> files = {
        {"local.json", Reward("100", "local")},
        {"no-reward.json", R"({"type": "remote", "actionId": "news", "data": {"campaign": "winter"}})"},
        {"negative.json", Reward("-1000")},
        {"leading-space.json", Reward(" 12")},
        {"trailing-letters.json", Reward("12abc")},
        {"plus.json", Reward("+5")},
        {"zero.json", Reward("0")},
        {"overflow.json", Reward("2147483648")},
        {"empty.json", Reward("")},
    };
    // The capture starts after the scene's first frames, so that lines logged at the start are not
    // counted.
    LogCapture log;
    for (const auto& [name, text] : files) Drop(name, text);
    Poll();
    EXPECT_EQ(SaveManager::data.gem, before);
    EXPECT_EQ(Saves(), savesBefore);
    // Delivered all the same (and each logged), so none comes back.
    EXPECT_EQ(Names(Processed()).size(), files.size());
    EXPECT_EQ(log.Count(LogLevel::Info, "Is app in foreground: "), static_cast<int>(files.size()));
    // Seven of the nine files warn. The local one grants nothing whatever its count says, and
    // no-reward.json has no RewardCount to complain about. An empty count is present but bad, so
    // it does warn.
    EXPECT_EQ(log.Count(LogLevel::Warning, "RewardCount is not a whole positive number"), 7);
}

TEST_F(Notifications, AdditionsStopAtTheGemLimit) {
    Start();
    // With 50 left below the limit, a gift of 100 adds only 50. A plain signed addition would
    // overflow here, which C++ leaves undefined.
    SaveManager::data.gem = std::numeric_limits<std::int32_t>::max() - 50;
    Drop("gift.json", Reward("100"));
    Poll();
    EXPECT_EQ(SaveManager::data.gem, std::numeric_limits<std::int32_t>::max());
}

TEST_F(Notifications, MalformedAndOversizeFilesAreMovedAsideWithAWarning) {
    Start();
    const std::int32_t before = SaveManager::data.gem;
    // A reward that would read, padded past the size cap.
    const std::string oversize = R"({"type": "remote", "data": {"RewardCount": "100"}, "pad": ")" +
                                 std::string(DesktopPushService::kMaxFileBytes, ' ') + "\"}";
    const std::map<std::string, std::string> files = {
        {"not-json.json", "RewardCount=100"},
        {"array.json", R"(["remote", {"RewardCount": "100"}])"},
        {"number.json", R"({"type": "remote", "data": {"RewardCount": 100}})"},
        {"unknown-type.json", R"({"type": "push", "data": {"RewardCount": "100"}})"},
        {"oversize.json", oversize},
    };
    LogCapture log;
    for (const auto& [name, text] : files) Drop(name, text);
    Poll();
    EXPECT_EQ(SaveManager::data.gem, before);
    std::set<std::string> names;
    for (const auto& [name, text] : files) names.insert(name);
    EXPECT_EQ(Names(Rejected()), names);
    EXPECT_EQ(Names(Processed()), std::set<std::string>{});
    // Four of the five files are opened and fail to decode. The oversize one is refused for its
    // length and gets a warning of its own, so it must not be counted here.
    EXPECT_EQ(log.Count(LogLevel::Warning, "does not read"), 4);
    EXPECT_EQ(log.Count(LogLevel::Warning, "oversize.json is larger than"), 1);
    // Moved, not read again.
    log.Clear();
    Poll();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Notification inbox"), 0);
}

TEST_F(Notifications, LinksFoldersAndFifosAreNeverFollowedOrRead) {
    Start();
    const std::int32_t before = SaveManager::data.gem;
    const fs::path outside = host->dataDir() / "elsewhere";
    fs::create_directories(outside);
    std::ofstream(outside / "gift.json") << Reward("100");
    fs::create_directories(Inbox());
    fs::create_symlink(outside / "gift.json", Inbox() / "link.json");
    fs::create_directory_symlink(outside, Inbox() / "folder-link");
    fs::create_directories(Inbox() / "folder.json");
    // This reward would be granted if the poll went down into folders.
    std::ofstream(Inbox() / "folder.json" / "inner.json") << Reward("100");
    // Opening a fifo for reading waits until something opens it for writing, and nothing here
    // does.
    ASSERT_EQ(::mkfifo((Inbox() / "fifo.json").c_str(), 0600), 0);

    LogCapture log;
    Poll();  // a fifo read would block here
    EXPECT_EQ(SaveManager::data.gem, before);
    EXPECT_EQ(Names(Rejected()), (std::set<std::string>{"link.json", "folder-link", "folder.json", "fifo.json"}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "is not a regular file"), 4);
    // The entries themselves were moved: the links still are links, their target untouched.
    EXPECT_TRUE(fs::is_symlink(Rejected() / "link.json"));
    EXPECT_EQ(Names(outside), std::set<std::string>{"gift.json"});
    EXPECT_EQ(Names(Rejected() / "folder.json"), std::set<std::string>{"inner.json"});
}

TEST_F(Notifications, FilesStillBeingWrittenWaitAndADisabledManagerReadsNothing) {
    Start();
    const std::int32_t before = SaveManager::data.gem;
    // A name that starts with a dot marks a file as unfinished: it stays in the inbox and is
    // neither read nor rejected.
    Drop(".gift.json", Reward("100"));
    Poll();
    EXPECT_EQ(Names(Inbox()), std::set<std::string>{".gift.json"});

    GameObject* manager = host->Find("NotificationManager");
    manager->SetActive(false);
    // A rename within one folder shows the complete file under its final name in one step, which
    // is how a writer should finish a drop.
    fs::rename(Inbox() / ".gift.json", Inbox() / "gift.json");
    // Several poll intervals pass while the object is inactive, and the file must still be waiting
    // afterwards. Nothing is lost: the first poll after activation delivers it.
    host->StepSeconds(3.0);
    EXPECT_EQ(SaveManager::data.gem, before);
    EXPECT_EQ(Names(Inbox()), std::set<std::string>{"gift.json"});

    manager->SetActive(true);
    Poll();
    EXPECT_EQ(SaveManager::data.gem, before + 100);
}

TEST_F(Notifications, TheForegroundFlagFollowsTheWindowFocus) {
    Start();
    LogCapture log;
    // Headless there is no window, so never the foreground.
    Drop("a.json", R"({"type": "local"})");
    Poll();
    EXPECT_EQ(log.Count(LogLevel::Info, "Is app in foreground: False"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Action ID: "), 0);  // an empty id is not logged

    for (const bool focused : {true, false}) {
        log.Clear();
        // The flag is captured by value because the service keeps the function, while focused ends
        // with this turn of the loop.
        Desktop().SetForegroundProbe([focused] { return focused; });
        Drop("b.json", Reward("5"));
        Poll();
        EXPECT_EQ(log.Count(LogLevel::Info, focused ? "Is app in foreground: True" : "Is app in foreground: False"), 1);
        // Counting the line without its value as well shows that one notification logs the flag
        // once, not once for each value.
        EXPECT_EQ(log.Count(LogLevel::Info, "Is app in foreground: "), 1);
    }
}

TEST_F(Notifications, TheActionIdIsLoggedEscapedAndCut) {
    Start();
    LogCapture log;
    // The raw literal keeps the backslashes, so the file holds JSON escapes and Decode turns them
    // into a real newline, an escape character and a quote.
    const std::string id = R"(gift\n\u001b[2J\")" + std::string(80, 'x');
    Drop("a.json", R"({"type": "remote", "actionId": ")" + id + "\"}");
    Poll();
    // The decoded start of the id is 10 bytes: gift is 4, the newline and the escape character 1
    // each, [2J is 3 and the quote 1. That leaves 54 of the 64 bytes for x, however long the
    // escaped form becomes.
    const std::string expected = R"(Action ID: gift\n\x1b[2J\")" + std::string(64 - 10, 'x') + "...";
    EXPECT_EQ(log.Count(LogLevel::Info, expected), 1) << "expected " << expected;
    for (const LogLine& line : log.lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
}

TEST_F(Notifications, SoundsCoinsTextsAndSavesOfEachOperation) {
    Start();
    // Sound effects started so far (the music starts by itself at its own time).
    auto effectPlays = [] {
        int plays = 0;
        for (const auto& [clip, count] : Brannoc::Assist::SoundManager::instance->audioIdCounter) {
            if (clip.starts_with("Sounds/SFX/")) plays += count;
        }
        return plays;
    };
    // Gem coins launched: pooled coins are reused, so a launch is a coin of the gem's
    // picture that is out now and was not at the frame before.
    auto outGemCoins = [] {
        std::set<const GameObject*> out;
        const auto gemSprite = GemUIText::instance->iconImage->sprite();
        for (const auto& ref : Brannoc::Assist::ResourceObjectPooler::instance->pooledObjects) {
            if (!ref || ref->name() != CoinBurst::kCoinTemplate || !ref->activeSelf()) continue;
            if (ref->GetComponent<Image>()->sprite() == gemSprite) out.insert(ref.get());
        }
        return out;
    };
    // Both cases carry the same count of 100 and differ only in type, so any coin, sound or save
    // in the second would come from a local notification being treated as a reward.
    const struct {
        const char* what;
        std::string file;
        int gems;
        int coins;
        bool landingSound;  // the pop of coins arriving, and no other sound effect
        std::uint64_t saves;
    } cases[] = {
        {"remote reward", Reward("100"), 100, GemUIText::instance->effectCount, true, 1},
        {"local notification", Reward("100", "local"), 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int32_t gems = SaveManager::data.gem;
        const std::uint64_t saves = Saves();
        const int plays = effectPlays();
        const int pops = GameChecks::Plays(CoinBurst::kLandingSound);
        Drop("case.json", c.file);
        // Delivered at the next poll, and every coin flown and landed.
        int launched = 0;
        std::set<const GameObject*> before = outGemCoins();
        // The frames run one at a time because launches are found by comparing neighbouring
        // frames. There must be enough of them for the poll to come and for the last coin to land.
        for (int frame = 0; frame < 180; ++frame) {
            host->Step();
            const std::set<const GameObject*> now = outGemCoins();
            // A coin that stays out for many frames counts once, in the frame where it first
            // appears. If A is out and the next frame shows A and B, only B adds one.
            for (const GameObject* coin : now) launched += before.contains(coin) ? 0 : 1;
            before = now;
        }
        EXPECT_EQ(SaveManager::data.gem - gems, c.gems);
        EXPECT_EQ(launched, c.coins);
        EXPECT_EQ(Saves() - saves, c.saves);
        const int newPops = GameChecks::Plays(CoinBurst::kLandingSound) - pops;
        EXPECT_EQ(newPops > 0, c.landingSound);
        // The pops are sound effects too, so if the two differences are equal no other effect was
        // played. For the local notification both are zero.
        EXPECT_EQ(effectPlays() - plays, newPops);
        EXPECT_EQ(GemUIText::instance->targetText->text(), std::to_string(SaveManager::data.gem));
        // The next case drops a file of the same name, and clearing the folder lets it start
        // without the earlier one.
        fs::remove_all(Processed());
    }
}

}  // namespace
