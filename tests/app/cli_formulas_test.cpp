// ferrowin-cli formulas, run as a user would, against the numbers the game rules give.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CliFormulasTest : public ::testing::Test {
protected:
    std::string At(const std::string& name) const { return temp_ / name; }

    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    CliResult Cli(const std::string& arguments) const {
        const std::string command = FERROWIN_CLI_PATH " " + arguments + " >" + At("out") + " 2>" + At("err");
        const int status = std::system(command.c_str());
        return CliResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(At("out")), Slurp(At("err"))};
    }

    CliResult Formulas(const std::string& json) const {
        std::ofstream(At("state.json"), std::ios::binary) << json;
        return Cli("formulas " + At("state.json"));
    }

    // The text of one member of the printed object (numbers and arrays only).
    static std::string Member(const std::string& object, const std::string& name) {
        const std::string key = "\"" + name + "\":";
        const std::size_t at = object.find(key);
        if (at == std::string::npos) return "<missing>";
        const std::size_t from = at + key.size();
        const std::size_t to = object[from] == '[' ? object.find(']', from) + 1 : object.find_first_of(",}", from);
        return object.substr(from, to - from);
    }

    TempFolder temp_{"ferrowin-formulas"};
    const std::string folder_ = temp_.str();
};

TEST_F(CliFormulasTest, ANewRecordAtLevelOnePrintsEveryMemberInItsShortestText) {
    const CliResult run = Formulas(R"({"swordLevel":1})");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 85.4 is the float just below 85.4; its shortest text is still "85.4", not 85.40000152587891.
    EXPECT_EQ(run.out,
              "{\"upgradeMinPercent\":85.4,\"upgradePercentFullCharge\":90.4,\"costSwordPrice\":30,"
              "\"sellSwordPrice\":400,\"hammerSuccessRateBonus\":1,\"weaponUpgradeRateByHammerTransLevel\":1,"
              "\"protectionChance\":0,\"fragmentOnSuccessChance\":0,\"fragmentPayoutByDraw\":[2,3],"
              "\"swordMaxDurability\":1,\"hammerUpgradeCost\":100,\"fragmentCountForAscension\":100,"
              "\"hammerTransAltagraPrice\":100,\"hammerTransGemPrice\":100,\"hammerTransRate\":100,"
              "\"abilityRerollPrice\":200,\"abilityRerollUsesGems\":false}\n");
}

TEST_F(CliFormulasTest, MembersFollowTheRecord) {
    struct Case {
        const char* state;
        const char* member;
        const char* expected;
    };
    const Case cases[] = {
        {R"({})", "upgradeMinPercent", "95"},
        {R"({"swordLevel":2})", "upgradeMinPercent", "76.9"},
        {R"({"hammerLevel":30})", "upgradeMinPercent", "380"},
        {R"({"hammerLevel":30})", "hammerSuccessRateBonus", "4"},
        {R"({"hammerLevel":269})", "hammerSuccessRateBonus", "135.1"},
        {R"({"hammerTransLevel":1})", "weaponUpgradeRateByHammerTransLevel", "1.05"},
        {R"({})", "costSwordPrice", "0"},
        {R"({"swordLevel":3})", "costSwordPrice", "90"},
        {R"({"swordLevel":6})", "costSwordPrice", "540"},
        {R"({"swordLevel":147})", "costSwordPrice", "Infinity"},
        {R"({"swordLevel":10})", "sellSwordPrice", "204800"},
        // Draws 10 to 20 at level 10, times 1.5 with halves to even.
        {R"({"swordLevel":10})", "fragmentPayoutByDraw", "[15,16,18,20,21,22,24,26,27,28,30]"},
        {R"({})", "fragmentPayoutByDraw", "[0]"},
        // Costume 8 protects 12 per cent of failures.
        {R"({"costumeUnlocked":[true,false,false,false,false,false,false,false,true]})", "protectionChance", "12"},
        // Costume 2 and the item "IronOre" each add a heart.
        {R"({"costumeUnlocked":[true,false,true],"altagraShopItemBought":["IronOre"]})", "swordMaxDurability", "3"},
        {R"({"altagraShopItemBought":["IronOre"]})", "swordMaxDurability", "2"},
        // The repair recomputes the ability totals: a rank 1 attempt-cost ability (-5 %)
        // in a record without abilityEffects makes level 2 cost floor(30 * 0.95) = 28.
        {R"({"swordLevel":2,"abilityList":[{"Item1":1,"Item2":5,"Item3":false}]})", "costSwordPrice", "28"},
        {R"({"swordLevel":2})", "costSwordPrice", "30"},
        // What no play reaches is repaired first, as loading does: a level below 0 is
        // level 0, the hammer stays within its 270 levels, a slot outside the ability
        // tables is empty.
        {R"({"swordLevel":-1})", "upgradeMinPercent", "95"},
        {R"({"swordLevel":-2147483648})", "fragmentPayoutByDraw", "[0]"},
        {R"({"hammerLevel":300})", "hammerSuccessRateBonus", "135.1"},
        {R"({"hammerLevel":-7})", "hammerSuccessRateBonus", "1"},
        {R"({"hammerTransLevel":-3})", "weaponUpgradeRateByHammerTransLevel", "1"},
        // The hammer, its transcendence and ascension.
        {R"({"hammerTransLevel":2})", "hammerTransAltagraPrice", "195"},
        {R"({"hammerTransLevel":10})", "hammerTransGemPrice", "150"},
        {R"({"hammerTransLevel":29})", "hammerTransRate", "22.593546"},
        {R"({"hammerTransLevel":51})", "hammerTransAltagraPrice", "2147483647"},
        {R"({"ascensionCount":1})", "fragmentCountForAscension", "200"},
        {R"({"ascensionCount":7})", "fragmentCountForAscension", "1142"},
        {R"({"swordLevel":2,"abilityList":[{"Item1":-2147483648,"Item2":5,"Item3":false}]})", "costSwordPrice", "30"},
        // The reroll by locks: altagra up to three, gems from four, none with all six.
        {R"({})", "abilityRerollPrice", "200"},
        {R"({"abilityList":[{"Item1":1,"Item2":1,"Item3":true},{"Item1":0,"Item2":0,"Item3":true},)"
         R"({"Item1":4,"Item2":8,"Item3":true}]})",
         "abilityRerollPrice", "3000"},
        {R"({"abilityList":[{"Item1":1,"Item2":1,"Item3":true},{"Item1":0,"Item2":0,"Item3":true},)"
         R"({"Item1":4,"Item2":8,"Item3":true}]})",
         "abilityRerollUsesGems", "false"},
        {R"({"abilityList":[{"Item3":true},{"Item3":true},{"Item3":true},{"Item3":true}]})", "abilityRerollPrice",
         "10"},
        {R"({"abilityList":[{"Item3":true},{"Item3":true},{"Item3":true},{"Item3":true}]})", "abilityRerollUsesGems",
         "true"},
        {R"({"abilityList":[{"Item3":true},{"Item3":true},{"Item3":true},{"Item3":true},{"Item3":true}]})",
         "abilityRerollPrice", "50"},
        {R"({"abilityList":[{"Item3":true},{"Item3":true},{"Item3":true},{"Item3":true},{"Item3":true},)"
         R"({"Item3":true}]})",
         "abilityRerollPrice", "null"},
        {R"({"abilityList":[{"Item3":true},{"Item3":true},{"Item3":true},{"Item3":true},{"Item3":true},)"
         R"({"Item3":true}]})",
         "abilityRerollUsesGems", "true"},
        // Locks past the sixth slot of an edited record do not count.
        {R"({"abilityList":[{},{},{},{},{},{},{"Item3":true},{"Item3":true}]})", "abilityRerollPrice", "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const CliResult run = Formulas(c.state);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Member(run.out, c.member), c.expected) << c.member << " in " << run.out;
    }
}

TEST_F(CliFormulasTest, ReadsStandardInput) {
    std::ofstream(At("state.json"), std::ios::binary) << R"({"swordLevel":1})";
    const CliResult run = Cli("formulas - < " + At("state.json"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Member(run.out, "upgradeMinPercent"), "85.4");
}

TEST_F(CliFormulasTest, BadInputExitsOneAndBadUsageTwo) {
    struct Case {
        const char* name;
        const char* state;  // null: no file written
        const char* arguments;
        int exitCode;
    };
    const Case cases[] = {
        {"missing file", nullptr, "formulas {dir}/absent.json", 1},
        {"no JSON", R"({"swordLevel":)", "formulas {file}", 1},
        {"no object", "[1,2,3]", "formulas {file}", 1},
        {"member of the wrong type", R"({"swordLevel":"high"})", "formulas {file}", 1},
        {"level past the fragment table", R"({"swordLevel":2000000000})", "formulas {file}", 1},
        {"no argument", nullptr, "formulas", 2},
        {"unknown option", "{}", "formulas {file} --bogus", 2},
        {"two files", "{}", "formulas {file} {file}", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.state != nullptr) std::ofstream(At("state.json"), std::ios::binary) << c.state;
        std::string arguments = c.arguments;
        for (const auto& [tag, value] : {std::pair<std::string, std::string>{"{file}", At("state.json")},
                                         std::pair<std::string, std::string>{"{dir}", folder_}}) {
            for (std::size_t at; (at = arguments.find(tag)) != std::string::npos;)
                arguments.replace(at, tag.size(), value);
        }
        const CliResult run = Cli(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_FALSE(run.err.empty());
    }
}

}  // namespace
