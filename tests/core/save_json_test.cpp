/*
 * Pins the JSON text of the player's record and how it is read back. Written text is compared
 * whole, against literals, so member order, number forms and escapes are all part of what is
 * checked. Reading is lenient about members that are missing or unknown, which keep a new record's
 * values or are skipped, but one bad value refuses the whole record and gives an error kind and a
 * message. The last tests use the same text forms for one field at a time, found by name in the
 * field table.
 */
#include "core/saves/save_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/player_data_fields.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A new record in full, with the members in the order they are written. Since the text is compared
// as a whole, a changed default, a renamed member or a new order fails the test. Not all the
// defaults are zero or false: the durabilities start at 1, hammerCostumeIndex at -1 and canShare
// at true.
const std::string kNewRecordJson =
    R"({"money":100.0,"gem":0,"altagra":0,"swordLevel":0,"hammerLevel":0,"weaponFragment":0,)"
    R"("swordDurability":1,"swordMaxDurability":1,"hammerCostumeIndex":-1,"playerCostumeIndex":0,)"
    R"("highestSwordLevel":0,"preservedHighestSwordLevel":0,"preservedHighestHammerLevel":0,)"
    R"("isReviewed":false,"skipDirection":false,"skipHammerDirection":false,"canWatchRewardAndRevive":true,)"
    R"("watchGoldAdCount":0,"watchRestoreAdCount":0,"costumeUnlocked":[],"altagraShopItemBought":[],)"
    R"("ascensionCount":0,"lastAttendance":0,"watchAdsToGetGemCount":0,"canShare":true,"muteSFX":false,)"
    R"("muteBGM":false,"tutorialIndex":0,"questIndex":0,"isSellTry":false,"initLambPoint":true,)"
    R"("initBearPoint":true,"abilityList":[],"abilityEffects":[],"constellationPoint":{},)"
    R"("constellationBought":[],"hammerTransLevel":0})";

// Gives each member a value that a new record does not have, so a member that the writer or the
// reader drops cannot go unnoticed. A member added to the record needs a line here and a place in
// both literals.
PlayerDataClass FilledRecord() {
    PlayerDataClass r;
    r.money = 123456789.125;
    // The largest 32-bit signed value, which must be written in full and read back without
    // overflow.
    r.gem = 2147483647;
    r.altagra = -5;
    r.swordLevel = 153;
    r.hammerLevel = 269;
    r.weaponFragment = 77;
    r.swordDurability = 2;
    r.swordMaxDurability = 3;
    r.hammerCostumeIndex = 4;
    r.playerCostumeIndex = 10;
    r.highestSwordLevel = 40;
    r.preservedHighestSwordLevel = 41;
    r.preservedHighestHammerLevel = 200;
    r.isReviewed = true;
    r.skipDirection = true;
    r.skipHammerDirection = true;
    r.canWatchRewardAndRevive = false;
    r.watchGoldAdCount = 6;
    r.watchRestoreAdCount = 7;
    r.costumeUnlocked = {true, false, true};
    r.altagraShopItemBought.Add("CopperIngot");
    r.altagraShopItemBought.Add("Quote\"Back\\slash\n\x01");
    r.altagraShopItemBought.Add("\xEB\xB3\x84");  // a Hangul syllable, kept as UTF-8
    r.ascensionCount = 8;
    r.lastAttendance = 20240229;
    r.watchAdsToGetGemCount = 2;
    r.canShare = false;
    r.muteSFX = true;
    r.muteBGM = true;
    r.tutorialIndex = 2;
    r.questIndex = 31;
    r.isSellTry = true;
    r.initLambPoint = false;
    r.initBearPoint = false;
    r.abilityList = {{4, 1, false}, {2, 1, true}, {0, 0, false}};
    r.abilityEffects = {1.725f, 10000.0f, 0.8f, 1.12f, 0.6f, 1.15f, 0.9f, 0.2f};
    // Lamb goes in before BigBear, which is not alphabetical order, so a map that sorts its keys
    // would not match the expected text. The set constellationBought below does the same with
    // Lamb_1 and BigBear_3.
    r.constellationPoint.Set("Lamb", 1);
    r.constellationPoint.Set("BigBear", 0);
    r.constellationBought.Add("Lamb_1");
    r.constellationBought.Add("BigBear_3");
    r.hammerTransLevel = 3;
    return r;
}

// The text that FilledRecord must give. The Hangul syllable stands as itself and not as an escape,
// the ability tuples are objects with members Item1 to Item3, and a whole number in a float field
// keeps its point, as in 10000.0.
const std::string kFilledRecordJson =
    R"({"money":123456789.125,"gem":2147483647,"altagra":-5,"swordLevel":153,"hammerLevel":269,)"
    R"("weaponFragment":77,"swordDurability":2,"swordMaxDurability":3,"hammerCostumeIndex":4,)"
    R"("playerCostumeIndex":10,"highestSwordLevel":40,"preservedHighestSwordLevel":41,)"
    R"("preservedHighestHammerLevel":200,"isReviewed":true,"skipDirection":true,"skipHammerDirection":true,)"
    R"("canWatchRewardAndRevive":false,"watchGoldAdCount":6,"watchRestoreAdCount":7,)"
    R"("costumeUnlocked":[true,false,true],)"
    R"("altagraShopItemBought":["CopperIngot","Quote\"Back\\slash\n\u0001","별"],)"
    R"("ascensionCount":8,"lastAttendance":20240229,"watchAdsToGetGemCount":2,"canShare":false,)"
    R"("muteSFX":true,"muteBGM":true,"tutorialIndex":2,"questIndex":31,"isSellTry":true,)"
    R"("initLambPoint":false,"initBearPoint":false,)"
    R"("abilityList":[{"Item1":4,"Item2":1,"Item3":false},{"Item1":2,"Item2":1,"Item3":true},)"
    R"({"Item1":0,"Item2":0,"Item3":false}],)"
    R"("abilityEffects":[1.725,10000.0,0.8,1.12,0.6,1.15,0.9,0.2],)"
    R"("constellationPoint":{"Lamb":1,"BigBear":0},"constellationBought":["Lamb_1","BigBear_3"],)"
    R"("hammerTransLevel":3})";

TEST(SaveJsonTest, NewRecordText) {
    EXPECT_EQ(SaveJson::Write(PlayerDataClass{}), kNewRecordJson);
    // The field table must have as many entries as the literal above has members. When a field is
    // added, this number changes together with both literals.
    EXPECT_EQ(PlayerDataFields::All().size(), 37u);
}

TEST(SaveJsonTest, FilledRecordTextAndRoundTrip) {
    const PlayerDataClass record = FilledRecord();
    EXPECT_EQ(SaveJson::Write(record), kFilledRecordJson);
    // Reads the literal and not the text just written, so the reader is checked on its own: a
    // mistake made alike in writer and reader cannot cancel out.
    const SaveJsonResult read = SaveJson::Read(kFilledRecordJson);
    ASSERT_TRUE(read.record) << read.detail;
    // Floats survive the 7-digit rounding exactly; the set, map and list orders hold.
    EXPECT_EQ(*read.record, record);
}

// The number is rounded to 15 significant digits. Up to 15 digits before the point it is written
// out, with .0 added if it has no fraction; from 1e15 on it takes an exponent with a sign and at
// least two digits. So 999999999999999 gives 999999999999999.0, but 1e15 gives 1E+15. At the small
// end 0.0001 is still written out and 1e-5 becomes 1E-05. The sign of a negative zero is kept.
TEST(SaveJsonTest, DoubleForms) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {100, "100.0"},
        {0, "0.0"},
        {-0.0, "-0.0"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {999999999999999, "999999999999999.0"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e-5, "1E-05"},
        {0.0001, "0.0001"},
        {1.7976931348623157e308, "1.79769313486232E+308"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveJson::FormatDouble(c.value), c.text) << c.value;
}

// Written like a double straight away, 1.15f would show its binary error as 1.14999997615814; cut
// to 7 digits first, it gives 1.15. After that the layout follows the rules for doubles, so 1e7f
// is still written out as 10000000.0 although it has eight digits before the point, and
// 1.2345678e-8f gives 1.234568E-08.
TEST(SaveJsonTest, FloatFormsRoundToSevenDigitsFirst) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.15f, "1.15"},  // 1.14999997615814 as a double
        {1.0f, "1.0"},
        {0.2f, "0.2"},
        {1.725f, "1.725"},
        {0.6f, "0.6"},
        {100000.0f, "100000.0"},
        {1e7f, "10000000.0"},
        {1.2345678e-8f, "1.234568E-08"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveJson::FormatFloat(c.value), c.text) << c.value;
}

TEST(SaveJsonTest, MoneyRoundTrips) {
    // These come back exactly because 15 digits are enough to tell each of them from its
    // neighbours. That does not hold for every double: 1.0 / 3.0 is written as 0.333333333333333,
    // which reads back as a slightly smaller number. 5e-324 is the smallest double above zero.
    for (const double money : {100.0, 1e20, kInf, -kInf, 0.1, 1.23456789012345e300, 5e-324, -123.5}) {
        PlayerDataClass record;
        record.money = money;
        const SaveJsonResult read = SaveJson::Read(SaveJson::Write(record));
        ASSERT_TRUE(read.record) << read.detail;
        EXPECT_EQ(read.record->money, money);
    }
    // NaN is checked apart from the list, since it is not equal even to itself and EXPECT_EQ would
    // fail on a correct result.
    PlayerDataClass record;
    record.money = std::nan("");
    const SaveJsonResult read = SaveJson::Read(SaveJson::Write(record));
    ASSERT_TRUE(read.record);
    EXPECT_TRUE(std::isnan(read.record->money));
}

// Reading cases: JSON text, then a check of the record read.
TEST(SaveJsonTest, ReadsWhatItCanAndKeepsNewRecordValuesForTheRest) {
    // The starting point of each expected record: the rows set only the members that their JSON
    // names, and the others must keep a new record's values.
    const PlayerDataClass fresh;
    const struct {
        const char* name;
        std::string json;
        PlayerDataClass expected;
    } cases[] = {
        {"empty object", "{}", fresh},
        {"missing hammerTransLevel", R"({"gem":5,"swordLevel":3})",
         [] {
             PlayerDataClass r;
             r.gem = 5;
             r.swordLevel = 3;
             return r;
         }()},
        {"unknown members are ignored", R"({"noSuchField":[1,{"a":null}],"gem":1,"Gem":2})",
         [] {
             // gem stays 1 although "Gem":2 comes later: names are matched by case, so "Gem"
             // counts as unknown. The unknown array before it, with an object and a null inside,
             // must be skipped whole.
             PlayerDataClass r;
             r.gem = 1;
             return r;
         }()},
        {"members in any order; a repeated member: the last wins", R"({"hammerTransLevel":2,"gem":1,"gem":7})",
         [] {
             PlayerDataClass r;
             r.hammerTransLevel = 2;
             r.gem = 7;
             return r;
         }()},
        {"money accepts integers and exponents", R"({"money":5})",
         [] {
             // A double field takes a number without a point. The reverse does not hold: an
             // integer field refuses 1.0 and 1e2.
             PlayerDataClass r;
             r.money = 5;
             return r;
         }()},
        {"money 1E+20", R"({"money":1E+20})",
         [] {
             PlayerDataClass r;
             r.money = 1e20;
             return r;
         }()},
        {"int32 limits", R"({"gem":-2147483648,"altagra":2147483647})",
         [] {
             // Both ends of the 32-bit range are still accepted; one step further in either
             // direction is refused, as the rejection cases below show.
             PlayerDataClass r;
             r.gem = -2147483648;
             r.altagra = 2147483647;
             return r;
         }()},
        {"integers as floats, missing tuple members, repeated set ids",
         R"({"abilityEffects":[1,0],"abilityList":[{"Item2":3},{"Item3":true,"Item9":1}],)"
         R"("constellationBought":["a","b","a"]})",
         [] {
             PlayerDataClass r;
             r.abilityEffects = {1.0f, 0.0f};
             // What an ability tuple lacks is filled with 0 or false: {"Item2":3} becomes {0, 3,
             // false}. The unknown Item9 is ignored, just as unknown members of the record are.
             r.abilityList = {{0, 3, false}, {0, 0, true}};
             // The JSON lists a, b, a. The second a is dropped and the first keeps its place, so
             // the set holds a, then b.
             r.constellationBought.Add("a");
             r.constellationBought.Add("b");
             return r;
         }()},
        {"a byte-order mark and white space", "\xEF\xBB\xBF { \"gem\" : 4 }\n",
         [] {
             PlayerDataClass r;
             r.gem = 4;
             return r;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveJsonResult read = SaveJson::Read(c.json);
        ASSERT_TRUE(read.record) << read.detail;
        EXPECT_EQ(read.error, SaveJsonError::None);
        // Both records are compared in their written form, so a difference in a member, in the
        // order of a set or in the order of a map shows up as different text.
        EXPECT_EQ(SaveJson::Write(*read.record), SaveJson::Write(c.expected));
    }
}

// One bad member is enough to get no record at all, even after good ones: in
// {"gem":1,"hammerTransLevel":"x"} the gem is not kept. WrongType means the text parses but a
// value does not fit its field, Syntax that it does not parse, and LoneSurrogate that a string
// holds half of a UTF-16 pair.
TEST(SaveJsonTest, RejectsWholeRecordsOnAnyBadMember) {
    const struct {
        const char* json;
        SaveJsonError error;
        // Only a piece, so the wording around it may change, but the byte offsets are fixed. They
        // count from 0: in {"gem":} the brace is byte 0, the quoted name takes 1 to 5 and the
        // colon 6, so the missing value is reported at byte 7. Elements of a list are counted from
        // 0 too: [true,0] fails at element 1.
        const char* detail;  // a piece of the message
    } cases[] = {
        {R"({"gem":"5"})", SaveJsonError::WrongType, "\"gem\""},
        {R"({"gem":1.0})", SaveJsonError::WrongType, "fraction or exponent"},
        {R"({"gem":1e2})", SaveJsonError::WrongType, "\"gem\""},
        {R"({"gem":2147483648})", SaveJsonError::WrongType, "32-bit"},
        {R"({"gem":-2147483649})", SaveJsonError::WrongType, "32-bit"},
        {R"({"gem":99999999999999999999})", SaveJsonError::WrongType, "\"gem\""},
        {R"({"gem":null})", SaveJsonError::WrongType, "null"},
        {R"({"money":"100"})", SaveJsonError::WrongType, "\"money\""},
        {R"({"isReviewed":1})", SaveJsonError::WrongType, "\"isReviewed\""},
        {R"({"costumeUnlocked":[true,0]})", SaveJsonError::WrongType, "element 1"},
        {R"({"costumeUnlocked":null})", SaveJsonError::WrongType, "\"costumeUnlocked\""},
        {R"({"altagraShopItemBought":[1]})", SaveJsonError::WrongType, "altagraShopItemBought"},
        {R"({"abilityList":[{"Item1":1.5}]})", SaveJsonError::WrongType, "Item1"},
        {R"({"abilityList":[[1,2,false]]})", SaveJsonError::WrongType, "abilityList"},
        {R"({"abilityEffects":["1"]})", SaveJsonError::WrongType, "abilityEffects"},
        {R"({"constellationPoint":{"Lamb":1.0}})", SaveJsonError::WrongType, "Lamb"},
        {R"({"constellationPoint":[]})", SaveJsonError::WrongType, "constellationPoint"},
        {R"({"gem":1,"hammerTransLevel":"x"})", SaveJsonError::WrongType, "hammerTransLevel"},
        {"[]", SaveJsonError::WrongType, "not an object"},
        {"null", SaveJsonError::WrongType, "not an object"},
        {"", SaveJsonError::Syntax, "expected a value at byte 0"},
        {"{", SaveJsonError::Syntax, "expected a member name in double quotes at byte 1"},
        {R"({"gem":})", SaveJsonError::Syntax, "expected a value at byte 7"},
        {R"({"gem":1}x)", SaveJsonError::Syntax, "unexpected bytes after the document at byte 9"},
        // Offsets count the byte-order mark.
        {"\xEF\xBB\xBF{\"gem\" 4}", SaveJsonError::Syntax, "expected ':' after a member name at byte 10"},
        // Read, it would write back as bytes no reader takes.
        {R"({"altagraShopItemBought":["\ude80"]})", SaveJsonError::LoneSurrogate,
         "\\ude80 at byte 27 is half of a UTF-16 surrogate pair"},
        {R"({"altagraShopItemBought":["\ud83d"]})", SaveJsonError::LoneSurrogate,
         "\\ud83d at byte 27 is half of a UTF-16 surrogate pair"},
        {"\xEF\xBB\xBF{\"gem\":[\"\\udc00\"]}", SaveJsonError::LoneSurrogate,
         "\\udc00 at byte 12 is half of a UTF-16 surrogate pair"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const SaveJsonResult read = SaveJson::Read(c.json);
        EXPECT_FALSE(read.record);
        EXPECT_EQ(read.error, c.error);
        EXPECT_NE(read.detail.find(c.detail), std::string::npos) << read.detail;
    }
    // A NUL byte after the document is not the end of the text.
    EXPECT_EQ(SaveJson::Read(std::string_view("{}\0{}", 5)).error, SaveJsonError::Syntax);
}

// Takes fields one by one through the table instead of the whole record, with one row for each
// field type. The text of a field is the same as its value in the save's JSON.
TEST(PlayerDataFieldsTest, TextFormsByName) {
    PlayerDataClass record = FilledRecord();
    const struct {
        const char* field;
        const char* text;
        PlayerDataFieldType type;
    } cases[] = {
        {"money", "123456789.125", PlayerDataFieldType::Double},
        {"gem", "2147483647", PlayerDataFieldType::Int32},
        {"muteBGM", "true", PlayerDataFieldType::Bool},
        {"costumeUnlocked", "[true,false,true]", PlayerDataFieldType::BoolList},
        {"constellationBought", R"(["Lamb_1","BigBear_3"])", PlayerDataFieldType::TextSet},
        {"abilityList",
         R"([{"Item1":4,"Item2":1,"Item3":false},{"Item1":2,"Item2":1,"Item3":true},{"Item1":0,"Item2":0,"Item3":false}])",
         PlayerDataFieldType::AbilityList},
        {"abilityEffects", "[1.725,10000.0,0.8,1.12,0.6,1.15,0.9,0.2]", PlayerDataFieldType::FloatList},
        {"constellationPoint", R"({"Lamb":1,"BigBear":0})", PlayerDataFieldType::TextIntMap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Gives null for a name that is not in the table, hence the check before the pointer is
        // used.
        const PlayerDataField* field = PlayerDataFields::Find(c.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->type(), c.type);
        EXPECT_EQ(PlayerDataFields::ToText(record, *field), c.text);
        // A new record has another value in each of the fields tested here, so the text can only
        // match if FromText has really stored the value.
        PlayerDataClass fresh;
        std::string error;
        ASSERT_TRUE(PlayerDataFields::FromText(fresh, *field, c.text, &error)) << error;
        EXPECT_EQ(PlayerDataFields::ToText(fresh, *field), c.text);
    }
    // The lookup goes by exact case, as reading the JSON does: the field is money, not Money.
    EXPECT_EQ(PlayerDataFields::Find("Money"), nullptr);
}

// FromText must leave the field alone until the whole text has proved good, so a caller can report
// the error and carry on with the old value.
TEST(PlayerDataFieldsTest, BadTextLeavesTheFieldAsItWas) {
    PlayerDataClass record = FilledRecord();
    const PlayerDataField& list = *PlayerDataFields::Find("abilityList");
    std::string error;
    // The first element is valid and the second is not. A reader that filled the list as it went
    // would leave it changed by the first; the check below compares it with an untouched record.
    EXPECT_FALSE(PlayerDataFields::FromText(record, list, R"([{"Item1":1},{"Item1":"x"}])", &error));
    EXPECT_NE(error.find("element 1"), std::string::npos) << error;
    EXPECT_EQ(record.abilityList, FilledRecord().abilityList);
    // The text starts with a valid number but goes on after it. The whole text has to be one
    // value, so gem must not become 12.
    EXPECT_FALSE(PlayerDataFields::FromText(record, *PlayerDataFields::Find("gem"), "12 13", &error));
    EXPECT_EQ(record.gem, 2147483647);
}

}  // namespace
