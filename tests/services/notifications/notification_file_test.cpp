// The notification inbox file and the two readings of outside text the handlers make: the
// reward and the action id as logged. Known answers, each failure kind once.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "services/notifications/notification_file.h"
#include "services/notifications/notification_manager.h"

using Engine::NotificationKind;

// Decode gives back an optional: the kind and the notification on success, nothing and a reason in
// error otherwise. The second message shows what may be left out: without actionId the id is an
// empty text, and without data the map is empty.
TEST(NotificationFile, ReadsTheKindTheActionIdAndTheData) {
    std::string error;
    // The text begins with the three bytes of a UTF-8 byte order mark, which must be passed over.
    // The extra member holds an array, and must not make the message unreadable.
    const auto remote = NotificationFile::Decode(
        "\xEF\xBB\xBF{\"type\": \"remote\", \"actionId\": \"daily_gift\", \"extra\": [1],"
        " \"data\": {\"RewardCount\": \"100\", \"RewardCount\": \"9\", \"campaign\": \"winter\"}}",
        error);
    ASSERT_TRUE(remote) << error;
    EXPECT_EQ(remote->kind, NotificationKind::Remote);
    EXPECT_EQ(remote->notification.actionId, "daily_gift");
    EXPECT_EQ(remote->notification.data.at("RewardCount"), "100");  // the first of a repeated key
    EXPECT_EQ(remote->notification.data.at("campaign"), "winter");
    EXPECT_FALSE(remote->notification.isAppInForeground);

    const auto local = NotificationFile::Decode(R"({"type": "local"})", error);
    ASSERT_TRUE(local) << error;
    EXPECT_EQ(local->kind, NotificationKind::Local);
    EXPECT_EQ(local->notification.actionId, "");
    EXPECT_TRUE(local->notification.data.empty());
}

TEST(NotificationFile, AnythingElseDoesNotReadAndSaysWhy) {
    std::string manyEntries = R"({"type": "remote", "data": {)";
    // Counting up to and including the cap makes one entry too many. The number in each key keeps
    // the keys apart, since repeats of one key would leave a single entry.
    for (std::size_t i = 0; i <= NotificationFile::kMaxDataEntries; ++i) {
        manyEntries += fmt::format(R"({}"k{}": "v")", i == 0 ? "" : ",", i);
    }
    manyEntries += "}}";
    const std::string longId =
        R"({"type": "remote", "actionId": ")" + std::string(NotificationFile::kMaxTextBytes + 1, 'a') + "\"}";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "RewardCount=100"},
        {"cut short", R"({"type": "remote", "data": {"RewardCount": "1)"},
        {"an array", R"(["remote"])"},
        {"no type", R"({"data": {"RewardCount": "100"}})"},
        {"an unknown type", R"({"type": "push"})"},
        {"a type that is not a text", R"({"type": 1})"},
        {"an action id that is not a text", R"({"type": "local", "actionId": 5})"},
        {"data that is not an object", R"({"type": "remote", "data": "RewardCount=100"})"},
        {"a number as a data value", R"({"type": "remote", "data": {"RewardCount": 100}})"},
        {"nested too deep", R"({"type": "remote", "data": {"a": {"b": {"c": {"d": 1}}}}})"},
        {"too long an action id", longId},
        {"too many data entries", manyEntries},
    };
    for (const auto& c : cases) {
        // The reason is a new string for each case, so one left by an earlier case cannot satisfy
        // the second check.
        std::string error;
        EXPECT_FALSE(NotificationFile::Decode(c.text, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(NotificationReward, OnlyAWholePositiveDecimalWithin32BitsGrants) {
    // The largest 32-bit value, 2147483647, is accepted, and one more gives nothing instead of
    // wrapping round to a negative count. Leading zeros are allowed, so 007 is 7, but a sign, a
    // space or a letter refuses the whole text: 12abc is not read as 12.
    const struct {
        const char* text;
        std::optional<std::int32_t> gems;
    } cases[] = {
        {"100", 100},
        {"1", 1},
        {"007", 7},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-1000", std::nullopt},  // would take gems away
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"12abc", std::nullopt},
        {"+5", std::nullopt},
        {"0", std::nullopt},
        {"000", std::nullopt},
        {"", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12.0", std::nullopt},
        {"\xEF\xBC\x91\xEF\xBC\x92", std::nullopt},  // full-width digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotificationManager::ParseRewardCount(c.text), c.gems) << '"' << c.text << '"';
}

TEST(NotificationActionId, IsEscapedAndCutBeforeItIsLogged) {
    const std::string sixtyFour(64, 'x');
    // The cut counts the bytes of the id before escaping: 64 stay as they are, and 65 become the
    // first 64 and three dots. The text with a nul needs its length, 12, because a plain literal
    // would end at the nul. It is written in two pieces because the d and e of "del" would
    // otherwise be read as more digits of \x07.
    const struct {
        std::string id;
        std::string shown;
    } cases[] = {
        {"daily_gift", "daily_gift"},
        {"a\nb\r\tc", R"(a\nb\r\tc)"},
        {R"(say "hi" \o/)", R"(say \"hi\" \\o/)"},
        {std::string("nul\0bel\x07"
                     "del\x7f",
                     12),
         R"(nul\x00bel\x07del\x7f)"},
        {"\x1b[31mred", R"(\x1b[31mred)"},
        {"선물", "선물"},
        {sixtyFour, sixtyFour},
        {sixtyFour + "y", sixtyFour + "..."},
        // 63 bytes, then a three-byte character that would be split at 64.
        {std::string(63, 'x') + "선", std::string(63, 'x') + "..."},
        // A newline past the cut is never shown.
        {sixtyFour + "\nInjected line", sixtyFour + "..."},
    };
    for (const auto& c : cases) EXPECT_EQ(NotificationManager::LoggableActionId(c.id), c.shown) << c.id;
}
