// Saves made by hand or by an attacker: each loads as a usable record through the real
// game scene, what no play can reach is repaired before anything is saved, and a file
// that does not read is kept aside, never written over.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_settings.h"
#include "platform/application.h"
#include "platform/local_date.h"
#include "save_test_util.h"
#include "scene/game_scene.h"
#include "support/game_host.h"
#include "support/temp_folder.h"

using namespace Engine;
namespace fs = std::filesystem;
using SaveTest::Slurp;

namespace {

// Most of the JSON texts below give this same day as lastAttendance, so the start finds attendance
// already recorded for today.
constexpr LocalDateTime kDay{.year = 2026, .month = 12, .day = 24, .hour = 9, .minute = 30, .second = 0};
// The name holds the date and time of kDay, so the two constants have to change together.
constexpr const char* kKept = "save.unreadable-20261224-093000";

// An encoded save holding the JSON text as it is, bypassing our writer.
std::string EncodedJson(const std::string& json) {
    // The byte order mark is added before encoding and so is part of the encoded text, not of the
    // file's first bytes. The password is the one the test later decodes with.
    return SaveTest::WrapEncoded(std::string(SaveTest::kBom) + json, SaveSettings::Password());
}

// The check runs twice per case, on the record in memory after loading and on the one read back
// from disk, so it may only state what holds for both.
struct Crafted {
    const char* name;
    std::string bytes;
    // True when the file counts as unreadable and must survive under the name kKept.
    bool keptAside;
    std::function<void(const PlayerDataClass&)> check;
};

class SaveCraftedTest : public ::testing::Test {
protected:
    // Set before any host exists, so the start and the name of a kept file both use the fixed
    // time.
    void SetUp() override { LocalDate::SetOverride(kDay); }
    void TearDown() override {
        // The host goes first, while the date and the manager's static state it ran with are still
        // in place. The statics are then reset so that no later test sees this record.
        host_.reset();
        LocalDate::SetOverride(std::nullopt);
        SaveManager::data = PlayerDataClass{};
        SaveManager::instance = nullptr;
    }

    // Called once per case, so it first undoes the previous one: the old host ends before its
    // folder is deleted, and the record is cleared so that old values cannot pass for loaded ones.
    void StartWith(const std::string& bytes) {
        host_.reset();
        SaveManager::data = PlayerDataClass{};
        SaveManager::instance = nullptr;
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the host starts.
        std::ofstream(folder_.path() / "save", std::ios::binary) << bytes;
        const fs::path dir = folder_.path();
        // The data path is set before the scene is built, so that the load looks in this test's
        // folder.
        host_ = std::make_unique<GameHost>([dir] {
            Application::SetPersistentDataPath(dir);
            GameScene::Build();
        });
        // One frame lets the scene's start code run before the record is checked.
        host_->Step();
    }

    // Declared before the host, so it is destroyed after it.
    TempFolder folder_{"ferrowin-crafted"};
    std::unique_ptr<GameHost> host_;
};

TEST_F(SaveCraftedTest, EachLoadsAsAUsableRecordAndWritesBackReadably) {
    // A valid save that the whitespace cases wrap. The size-cap case pads it with spaces too;
    // since a few spaces are accepted elsewhere, only the length can make that one unreadable.
    const std::string good = EncodedJson(R"({"gem":7,"swordLevel":3,"lastAttendance":20261224})");
    // In the surrogate cases the file says gem 5 but 0 is expected: one bad string rejects the
    // whole file, and no field of it is taken over.
    const Crafted cases[] = {
        {"a lone low surrogate", EncodedJson(R"({"altagraShopItemBought":["\ude80"],"gem":5})"), true,
         [](const PlayerDataClass& d) { EXPECT_EQ(d.gem, 0); }},
        {"a lone high surrogate", EncodedJson(R"({"constellationBought":["\ud83d"],"gem":5})"), true,
         [](const PlayerDataClass& d) { EXPECT_EQ(d.gem, 0); }},
        {"levels and counts at INT_MIN",
         EncodedJson(R"({"swordLevel":-2147483648,"highestSwordLevel":-2147483648,)"
                     R"("preservedHighestSwordLevel":-2147483648,"hammerLevel":-2147483648,)"
                     R"("hammerTransLevel":-2147483648,"gem":-2147483648,"altagra":-1,"weaponFragment":-9,)"
                     R"("ascensionCount":-1,"tutorialIndex":-4,"questIndex":-2147483648,"lastAttendance":20261224})"),
         false,
         [](const PlayerDataClass& d) {
             // Values below zero become 0, whether they are -1 or INT_MIN.
             EXPECT_EQ(d.swordLevel, 0);
             EXPECT_EQ(d.highestSwordLevel, 0);
             EXPECT_EQ(d.preservedHighestSwordLevel, 0);
             EXPECT_EQ(d.hammerLevel, 0);
             EXPECT_EQ(d.hammerTransLevel, 0);
             EXPECT_EQ(d.gem, 0);
             EXPECT_EQ(d.altagra, 0);
             EXPECT_EQ(d.weaponFragment, 0);
             EXPECT_EQ(d.ascensionCount, 0);
             // Repaired to 0, then stepped to 1 by the first quest's tutorial at the start.
             EXPECT_EQ(d.tutorialIndex, 1);
             EXPECT_EQ(d.questIndex, 0);
         }},
        {"a hammer past its last level and costumes outside their tables",
         EncodedJson(
             R"({"hammerLevel":300,"playerCostumeIndex":99,"hammerCostumeIndex":-5,"lastAttendance":20261224})"),
         false,
         [](const PlayerDataClass& d) {
             // A level past the end is cut to the last one, while an index outside its table falls
             // back to a default: 0 for the player, -1 for the hammer.
             EXPECT_EQ(d.hammerLevel, 269);
             EXPECT_EQ(d.playerCostumeIndex, 0);
             EXPECT_EQ(d.hammerCostumeIndex, -1);
         }},
        {"ability slots whose values overflow",
         EncodedJson(R"({"abilityList":[{"Item1":-2147483648,"Item2":-2147483648,"Item3":true},)"
                     R"({"Item1":2147483647,"Item2":3,"Item3":false},{"Item1":2,"Item2":9,"Item3":false},)"
                     R"({"Item1":1,"Item2":5,"Item3":true}],"lastAttendance":20261224})"),
         false,
         [](const PlayerDataClass& d) {
             // Four slots were given and the list is padded to six. Fatal, because the lines below
             // index it.
             ASSERT_EQ(d.abilityList.size(), 6u);
             // Each of the three has a rank or a kind outside the tables, as with rank 2 of kind
             // 9. The whole slot is cleared, including the locked flag of the first.
             for (int i = 0; i < 3; ++i) EXPECT_EQ(d.abilityList[i], AbilitySlot{}) << "slot " << i;
             EXPECT_EQ(d.abilityList[3], (AbilitySlot{1, 5, true})) << "a slot inside the tables stays";
             // Only the rank 1 attempt-cost slot counts: 5 % off.
             EXPECT_FLOAT_EQ(d.abilityEffects[4], 0.95f);
             EXPECT_FLOAT_EQ(d.abilityEffects[0], 1.0f);
         }},
        {"money not a number", EncodedJson(R"({"money":NaN,"lastAttendance":20261224})"), false,
         [](const PlayerDataClass& d) { EXPECT_EQ(d.money, 0.0); }},
        {"money minus infinity", EncodedJson(R"({"money":-Infinity,"lastAttendance":20261224})"), false,
         [](const PlayerDataClass& d) { EXPECT_EQ(d.money, 0.0); }},
        {"constellation points below zero stay",
         EncodedJson(R"({"constellationPoint":{"Lamb":-3,"BigBear":0},)"
                     R"("initLambPoint":false,"initBearPoint":false,"lastAttendance":20261224})"),
         false, [](const PlayerDataClass& d) { EXPECT_EQ(d.GetConstellationPoint("Lamb"), -3); }},
        {"a trailing newline after the Base64", good + "\n", false,
         [](const PlayerDataClass& d) { EXPECT_EQ(d.gem, 7); }},
        {"CRLF and spaces around the text", "  " + good + "\r\n\r\n", false,
         [](const PlayerDataClass& d) { EXPECT_EQ(d.swordLevel, 3); }},
        {"a file over the size cap", good + std::string(SaveFile::kMaxFileBytes, ' '), true,
         [](const PlayerDataClass& d) { EXPECT_EQ(d.gem, 0); }},
    };
    for (const Crafted& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.bytes);
        c.check(SaveManager::data);
        EXPECT_EQ(fs::exists(folder_.path() / kKept), c.keptAside);
        if (c.keptAside) {
            // Byte for byte what was there before, not a re-encoded copy.
            EXPECT_EQ(Slurp(folder_.path() / kKept), c.bytes);
        }

        SaveManager::Save();
        // The file is read right after this, so the save must have reached the disk.
        SaveManager::Flush();
        const SaveReadResult back = SaveFile::Decode(
            Slurp(folder_.path() / "save"), SaveFileOptions{.encoded = true, .password = SaveSettings::Password()});
        // Fatal, because the record is dereferenced next.
        ASSERT_TRUE(back.ok()) << SaveReadCauseName(back.cause) << ": " << back.detail;
        // The repair has to be in the written save as well, not just in memory. For a file kept
        // aside, this shows that a fresh readable save took its place.
        c.check(*back.record);
    }
}

}  // namespace
