/*
 * Records events, flushes them and reads the resulting file back line by line in a temporary
 * folder. Recording and flushing depend on the global GameServices layer being started, so the
 * fixture installs and starts a fresh one before each test and removes it afterwards. RecordEvent
 * only queues; Flush does the writing, which is why checks on file content follow a flush. The
 * tests also cover refused events, the size cap with its one old file, places that cannot be
 * written, and the queue limit.
 */
#include "platform/analytics_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/log.h"
#include "engine/resources/json.h"
#include "platform/game_services.h"
#include "support/temp_folder.h"

using namespace Engine;

namespace {

// Binary mode keeps any carriage return visible to the comparisons. A file that is missing gives
// an empty list, so tests that index the result assert its size first.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "2026-12-25T03:21:50.123Z" and the line's end: UTC to the millisecond.
bool IsUtcTime(std::string_view rest) {
    // Here 'd' stands for any digit and every other character for itself. The closing quote and
    // brace are part of the shape, so a match also proves that the time is the last member. Only
    // the shape is tested: a month of 99 would pass.
    constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd.dddZ\"}";
    // The loop indexes rest by positions in shape, so the lengths must agree first.
    if (rest.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = rest[i] >= '0' && rest[i] <= '9';
        if (shape[i] == 'd' ? !digit : rest[i] != shape[i]) return false;
    }
    return true;
}

// Every test runs with the services layer up, on a layer of its own.
class DesktopAnalytics : public ::testing::Test {
protected:
    void SetUp() override {
        GameServices::SetCurrent(std::make_unique<DesktopGameServices>());
        ASSERT_TRUE(GameServices::Current().InitializeAsync().IsDone()) << "no runtime: the start answers at once";
    }
    // The current layer is global, so it is cleared here to keep one test's layer from reaching
    // the next.
    void TearDown() override { GameServices::SetCurrent(nullptr); }

    std::filesystem::path File() const { return folder.path() / DesktopAnalyticsService::kFileName; }

    // GoogleTest builds a new fixture for each test, so every test gets its own folder and no
    // analytics file carries over.
    TempFolder folder{"ferrowin-analytics"};
};

}  // namespace

TEST_F(DesktopAnalytics, EachFlushedEventIsOneJsonLineOfNameParametersAndTime) {
    DesktopAnalyticsService service(folder.path());
    ASSERT_TRUE(service.RecordEvent("Ascension", {{"highestSwordLevel", 31}, {"ascensionCount", 2}}).ok);
    // The smallest int is written as a subtraction because 2147483648 itself does not fit an int.
    // The line must show it with its sign and all its digits.
    ASSERT_TRUE(service.RecordEvent("Quest", {{"questIndex", -2147483647 - 1}}).ok);
    EXPECT_FALSE(std::filesystem::exists(File())) << "recorded events wait for the flush";
    ASSERT_TRUE(service.Flush().ok);

    const std::vector<std::string> lines = Lines(File());
    ASSERT_EQ(lines.size(), 2u);
    // The head stops right after the opening quote of the time, so what is left of the line is
    // exactly what IsUtcTime expects. Parameters appear in the order they were given, not sorted.
    const std::string head = R"({"event":"Ascension","highestSwordLevel":31,"ascensionCount":2,"time":")";
    ASSERT_TRUE(lines[0].starts_with(head)) << lines[0];
    EXPECT_TRUE(IsUtcTime(std::string_view(lines[0]).substr(head.size()))) << lines[0];
    EXPECT_TRUE(lines[1].starts_with(R"({"event":"Quest","questIndex":-2147483648,"time":")")) << lines[1];
    // The file is the player's own.
    EXPECT_EQ(std::filesystem::status(File()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Each byte that is not part of valid UTF-8 turns into its own U+FFFD (EF BF BD): the two bytes
// left of the cut sequence give two, the three bytes of the surrogate give three.
TEST_F(DesktopAnalytics, NamesAreEscapedSoEveryLineReadsBackAsTheSameText) {
    struct Case {
        std::string name;
        std::string readBack;
    };
    const std::vector<Case> cases = {
        {"say \"hi\"", "say \"hi\""},
        {"back\\slash", "back\\slash"},
        {"two\nlines\ttab\x01", "two\nlines\ttab\x01"},
        {"\xea\xb0\x95\xed\x99\x94", "\xea\xb0\x95\xed\x99\x94"},  // Korean stays as it is
        {"bad\xff", "bad\xef\xbf\xbd"},                            // not UTF-8: U+FFFD
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                  // an overlong "/"
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
        {"cut\xe2\x82", "cut\xef\xbf\xbd\xef\xbf\xbd"},            // a sequence cut short
    };
    DesktopAnalyticsService service(folder.path());
    // The same text serves as event name and parameter name, so both places where a name is
    // written are tested.
    for (const Case& c : cases) ASSERT_TRUE(service.RecordEvent(c.name, {{c.name, 1}}).ok);
    ASSERT_TRUE(service.Flush().ok);
    const std::vector<std::string> lines = Lines(File());
    // A line break written raw inside a name would split its event over two lines and make this
    // count too high.
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const JsonParseResult parsed = ParseJson(lines[i]);
        ASSERT_TRUE(parsed.value) << parsed.error << " in " << lines[i];
        const JsonValue* event = parsed.value->Find("event");
        ASSERT_TRUE(event != nullptr && event->kind() == JsonValue::Kind::String);
        EXPECT_EQ(event->AsString(), cases[i].readBack);
        // The members are the event, the one parameter and the time, in that order, so index 1
        // below is the parameter.
        ASSERT_EQ(parsed.value->members().size(), 3u);
        EXPECT_EQ(parsed.value->members()[1].name, cases[i].readBack);
    }
}

// "event" and "time" are members the service writes itself, so a parameter of that name would
// appear twice in the object, just like the repeated "a".
TEST_F(DesktopAnalytics, EventsThatWouldNotMakeOneMemberPerNameAreRefused) {
    DesktopAnalyticsService service(folder.path());
    EXPECT_FALSE(service.RecordEvent("", {}).ok);
    EXPECT_FALSE(service.RecordEvent("x", {{"event", 1}}).ok);
    EXPECT_FALSE(service.RecordEvent("x", {{"time", 1}}).ok);
    EXPECT_FALSE(service.RecordEvent("x", {{"a", 1}, {"a", 2}}).ok);
    // Flushing an empty queue succeeds and does not create the file, which also shows that none of
    // the refused events was queued.
    EXPECT_TRUE(service.Flush().ok);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(DesktopAnalytics, BeforeTheLayerIsUpNothingIsRecordedSentOrConsented) {
    GameServices::SetCurrent(std::make_unique<DesktopGameServices>());  // not started
    DesktopAnalyticsService service(folder.path());
    EXPECT_FALSE(service.RecordEvent("Quest", {{"questIndex", 1}}).ok);
    EXPECT_FALSE(service.Flush().ok);
    const Task<ConsentCheckResult> consents = service.CheckForRequiredConsentsAsync();
    ASSERT_TRUE(consents.IsDone());
    EXPECT_FALSE(consents.result().status.ok);

    // The same service object starts working once the layer is up; it does not have to be built
    // again.
    ASSERT_TRUE(GameServices::Current().InitializeAsync().IsDone());
    const Task<ConsentCheckResult> after = service.CheckForRequiredConsentsAsync();
    ASSERT_TRUE(after.IsDone());
    EXPECT_TRUE(after.result().status.ok);
    EXPECT_TRUE(after.result().requiredConsents.empty()) << "nothing leaves the machine";
    EXPECT_TRUE(service.Flush().ok);
    EXPECT_FALSE(std::filesystem::exists(File())) << "the event before the layer was lost, not kept";
}

// At the cap the file becomes the old one and a new file starts; only the last two files'
// worth is ever kept, and the warning comes once.
TEST_F(DesktopAnalytics, AtTheCapTheFileTurnsOldOnceWithOneWarning) {
    LogCapture log;
    // A line here takes 81 bytes with its line break, or 82 from level 10 on. Three fit in 300 and
    // a fourth would make at least 324, so twenty events roll the file over several times while
    // the warning is still expected once.
    const std::size_t cap = 300;
    DesktopAnalyticsService service(folder.path(), cap);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(service.RecordEvent("levelUpSword", {{"highestSwordLevel", i}}).ok);
        // Flushing after each event makes every write a separate append, so the cap is checked at
        // each step and not just at the end.
        ASSERT_TRUE(service.Flush().ok) << i;
        EXPECT_LE(std::filesystem::file_size(File()), cap);
    }
    const std::filesystem::path old = folder.path() / DesktopAnalyticsService::kOldFileName;
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_LE(std::filesystem::file_size(old), cap);
    EXPECT_EQ(log.Count(LogLevel::Warning, "analytics file reached 300 bytes"), 1);
    // The newest event is the last line of the current file; none is torn.
    const std::vector<std::string> lines = Lines(File());
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with(R"({"event":"levelUpSword","highestSwordLevel":19,)")) << lines.back();
    for (const std::string& line : Lines(old)) EXPECT_TRUE(ParseJson(line).value) << line;
}

TEST_F(DesktopAnalytics, AFileThatCannotBeWrittenIsReportedOnceAndTheCallsReturn) {
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas in the table cannot capture and get the folder
        // as an argument.
        void (*prepare)(const std::filesystem::path& folder);
        // Gives the folder handed to the service, which in the second case is itself a plain file.
        std::filesystem::path (*serviceFolder)(const std::filesystem::path& folder);
    };
    const Case cases[] = {
        {"the file's place is a folder",
         [](const std::filesystem::path& f) {
             std::filesystem::create_directories(f / DesktopAnalyticsService::kFileName);
         },
         [](const std::filesystem::path& f) { return f; }},
        {"the data folder is a file", [](const std::filesystem::path& f) { std::ofstream(f / "plain-file") << "x"; },
         [](const std::filesystem::path& f) { return f / "plain-file"; }},
        {"the file is a link",
         [](const std::filesystem::path& f) {
             // The link's target does not exist. Writing through the link would create
             // "elsewhere", which the last check of the loop looks for.
             std::filesystem::create_symlink(f / "elsewhere", f / DesktopAnalyticsService::kFileName);
         },
         [](const std::filesystem::path& f) { return f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a folder without the obstacle of the case before, and its own log
        // capture so that warnings are counted per service.
        TempFolder place{"ferrowin-analytics"};
        c.prepare(place.path());
        LogCapture log;
        DesktopAnalyticsService service(c.serviceFolder(place.path()));
        for (int i = 0; i < 3; ++i) {
            // Recording must still succeed after a failed flush: the failure shows in Flush's
            // result, not in later calls to RecordEvent.
            ASSERT_TRUE(service.RecordEvent("Quest", {{"questIndex", i}}).ok);
            EXPECT_FALSE(service.Flush().ok);
        }
        EXPECT_EQ(log.Count(LogLevel::Warning, "Analytics events cannot be written"), 1);
        EXPECT_FALSE(std::filesystem::exists(place.path() / "elsewhere")) << "a link is never followed";
    }
}

TEST_F(DesktopAnalytics, EventsLeftUnflushedStopAtTheQueueLimit) {
    DesktopAnalyticsService service(folder.path());
    // Fills the queue exactly to its limit, so the next event is the first one refused. An empty
    // parameter list is valid.
    for (std::size_t i = 0; i < DesktopAnalyticsService::kMaxQueuedEvents; ++i) {
        ASSERT_TRUE(service.RecordEvent("Quest", {}).ok);
    }
    EXPECT_FALSE(service.RecordEvent("Quest", {}).ok);
    ASSERT_TRUE(service.Flush().ok);
    // The count equals the limit, so the refused event did not reach the file or push out an
    // earlier one.
    EXPECT_EQ(Lines(File()).size(), DesktopAnalyticsService::kMaxQueuedEvents);
    EXPECT_TRUE(service.RecordEvent("Quest", {}).ok) << "a flush empties the queue";
}
