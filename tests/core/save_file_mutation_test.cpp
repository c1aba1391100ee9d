// Feeds seeded mutations of real save files through the reader: whatever the bytes,
// the result is a record or a failure with its cause, never a crash (this suite also
// runs under the address and undefined-behaviour sanitizers).
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "core/saves/save_file.h"
#include "core/saves/save_json.h"
#include "core/saves/save_settings.h"
#include "save_test_util.h"

namespace {

const std::string kPassword(SaveSettings::kDefaultPassword);

PlayerDataClass FullRecord() {
    PlayerDataClass r;
    r.money = 9.87654321e33;
    r.gem = 12;
    r.swordLevel = 99;
    r.hammerCostumeIndex = -1;
    r.costumeUnlocked.assign(11, false);
    r.costumeUnlocked[0] = r.costumeUnlocked[7] = true;
    r.altagraShopItemBought.Add("CopperIngot");
    r.altagraShopItemBought.Add("SilverIngot");
    r.abilityList = {{4, 1, false}, {2, 5, true}, {0, 0, false}, {1, 8, false}, {3, 2, false}, {0, 0, false}};
    r.abilityEffects = {1.5f, 10000, 1, 1, 0.9f, 1, 1, 0};
    r.constellationPoint.Set("Lamb", 3);
    r.constellationPoint.Set("BigBear", 7);
    r.constellationBought.Add("Lamb_0");
    r.hammerTransLevel = 4;
    return r;
}

// One to three random edits: bit flips, truncation, insertion, deletion, replacement
// by a byte that means something in JSON or Base64, and duplication of a stretch.
std::string Mutate(std::string bytes, std::mt19937& rng) {
    static constexpr char kInteresting[] = "{}[]\",:0-9.eE+/=AzINtfn\\ \n\xEF\xBB\xBF\x80\xFF";
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
    const int edits = 1 + static_cast<int>(pick(2));
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = bytes.empty() ? 0 : pick(bytes.size() - 1);
        switch (pick(5)) {
            case 0:
                if (!bytes.empty()) bytes[at] = static_cast<char>(bytes[at] ^ (1 << pick(7)));
                break;
            case 1:
                bytes.resize(bytes.empty() ? 0 : pick(bytes.size() - 1));
                break;
            case 2:
                for (std::size_t n = 1 + pick(7); n > 0; --n)
                    bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<char>(pick(255)));
                break;
            case 3:
                bytes.erase(at, 1 + pick(15));
                break;
            case 4:
                if (!bytes.empty()) bytes[at] = kInteresting[pick(sizeof kInteresting - 2)];
                break;
            default:
                if (!bytes.empty()) bytes.insert(at, bytes.substr(at, 1 + pick(31)));
                break;
        }
    }
    return bytes;
}

struct Seed {
    const char* name;
    std::string bytes;
    SaveFileOptions options;
    bool mutateInner;  // mutate the JSON, then wrap it in valid encoded layers
};

TEST(SaveFileMutationTest, AnyBytesGiveARecordOrAFailure) {
    const PlayerDataClass record = FullRecord();
    const std::string json = SaveJson::Write(record);
    const Seed seeds[] = {
        {"encoded file",
         SaveFile::EncodeWith(record, kPassword, SaveTest::Fill(1, 32), SaveTest::Fill(2, 32)),
         {true, kPassword},
         false},
        {"plain file", std::string(SaveTest::kBom) + json, {false, kPassword}, false},
        {"encoded file with damaged JSON", std::string(SaveTest::kBom) + json, {true, kPassword}, true},
    };
    std::mt19937 rng(20240601);
    std::map<SaveReadCause, int> causes;
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        for (int i = 0; i < 1500; ++i) {
            const std::string mutated = Mutate(seed.bytes, rng);
            const std::string bytes = seed.mutateInner ? SaveTest::WrapEncoded(mutated, kPassword) : mutated;
            const SaveReadResult result = SaveFile::Decode(bytes, seed.options);
            ++causes[result.cause];
            ASSERT_EQ(result.ok(), result.record.has_value()) << SaveReadCauseName(result.cause);
            if (result.ok()) {
                // A record that was read writes and reads back as itself.
                const std::string again = SaveJson::Write(*result.record);
                const SaveJsonResult reread = SaveJson::Read(again);
                ASSERT_TRUE(reread.record) << reread.detail;
                ASSERT_EQ(SaveJson::Write(*reread.record), again);
            } else {
                ASSERT_FALSE(result.detail.empty());
            }
        }
    }
    // The mutations must get past the first checks to be worth anything: records,
    // and failures at every layer.
    for (const SaveReadCause cause :
         {SaveReadCause::Ok, SaveReadCause::NotBase64, SaveReadCause::NotWholeBlocks, SaveReadCause::BadPadding,
          SaveReadCause::InnerNotBase64, SaveReadCause::JsonSyntax, SaveReadCause::WrongType}) {
        EXPECT_GT(causes[cause], 0) << SaveReadCauseName(cause);
    }
}

}  // namespace
