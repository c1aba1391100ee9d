/*
 * Drives a detector that counts consecutive calls from one position and throws once the count
 * passes its threshold. The position is a text built from file, line and member, and it is held
 * with the count in static members that the whole process shares, so the fixture clears both
 * around each test. The tests call Run in bulk through one helper that reports the first throwing
 * call, then read the static members to see what was left behind. The last test goes through the
 * macro instead, which supplies the position itself.
 */
#include "assist/infinite_loop_detector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

using Brannoc::Assist::InfiniteLoopDetector;

namespace {

class InfiniteLoopDetectorTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Both statics outlive a test. A count left at 100,000 for the same position would make the
    // next test's first call throw.
    static void Reset() {
        InfiniteLoopDetector::prevPoint.clear();
        InfiniteLoopDetector::detectionCount = 0;
    }

    // Calls Run count times from one position; the number of the first call that threw
    // (counting from 1), or nothing.
    static std::optional<std::int64_t> FirstThrowIn(std::int64_t count, const char* file = "loop.cpp", int line = 7,
                                                    std::string* message = nullptr) {
        std::optional<std::int64_t> first;
        for (std::int64_t call = 1; call <= count; ++call) {
            try {
                InfiniteLoopDetector::Run("Spin", file, line);
            } catch (const InfiniteLoopDetector::Error& e) {
                // Later throws are swallowed and the loop goes on, so the count keeps rising after
                // the first error: 100,005 calls report 100,002 but leave the count at 100,004.
                if (!first) {
                    first = call;
                    if (message != nullptr) *message = e.what();
                }
            }
        }
        return first;
    }
};

TEST_F(InfiniteLoopDetectorTest, KeyIsFileLineAndMember) {
    EXPECT_EQ(InfiniteLoopDetector::Key("Update", "src/forge.cpp", 42), "src/forge.cpp:42, Update()");
    // Empty parts are not dropped; the separators stay, which gives ":0, ()".
    EXPECT_EQ(InfiniteLoopDetector::Key("", "", 0), ":0, ()");
}

struct RunCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
    // instead of raw bytes. A friend function is no member, so the brace initializers below still
    // fill name, calls, firstThrow and countAfter in that order.
    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
    std::int64_t calls;
    std::optional<std::int64_t> firstThrow;
    std::int32_t countAfter;
};

class InfiniteLoopDetectorRuns : public InfiniteLoopDetectorTest, public ::testing::WithParamInterface<RunCase> {};

// The first call sets the count to 0 and each further one adds 1; the call that takes it
// past 100,000 is the 100,002nd.
TEST_P(InfiniteLoopDetectorRuns, ThrowsOnlyOnceTheCountExceedsTheThreshold) {
    const RunCase& c = GetParam();
    std::string message;
    EXPECT_EQ(FirstThrowIn(c.calls, "loop.cpp", 7, &message), c.firstThrow);
    EXPECT_EQ(InfiniteLoopDetector::detectionCount, c.countAfter);
    EXPECT_EQ(InfiniteLoopDetector::prevPoint, "loop.cpp:7, Spin()");
    if (c.firstThrow) {
        EXPECT_EQ(message, "Infinite Loop Detected: \nloop.cpp:7, Spin()\n\n");
    }
}

// The case names become part of the test names, so they must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Calls, InfiniteLoopDetectorRuns,
                         ::testing::Values(RunCase{"one", 1, std::nullopt, 0},
                                           RunCase{"hundred_thousand", 100000, std::nullopt, 99999},
                                           RunCase{"hundred_thousand_and_one", 100001, std::nullopt, 100000},
                                           RunCase{"hundred_thousand_and_two", 100002, 100002, 100001},
                                           // The position is kept: every further call throws.
                                           RunCase{"hundred_thousand_and_five", 100005, 100002, 100004}),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST_F(InfiniteLoopDetectorTest, AfterTheErrorEveryCallFromThePositionThrowsUntilAnotherPositionCalls) {
    ASSERT_EQ(FirstThrowIn(100002), 100002);
    EXPECT_THROW(InfiniteLoopDetector::Run("Spin", "loop.cpp", 7), InfiniteLoopDetector::Error);
    EXPECT_THROW(InfiniteLoopDetector::Run("Spin", "loop.cpp", 7), InfiniteLoopDetector::Error);

    EXPECT_NO_THROW(InfiniteLoopDetector::Run("Spin", "loop.cpp", 8));
    EXPECT_EQ(InfiniteLoopDetector::detectionCount, 0);
    EXPECT_EQ(InfiniteLoopDetector::prevPoint, "loop.cpp:8, Spin()");
    // Back at the first position the count starts over.
    EXPECT_EQ(FirstThrowIn(100001), std::nullopt);
}

TEST_F(InfiniteLoopDetectorTest, ACallFromAnotherPlaceResetsTheCount) {
    ASSERT_EQ(FirstThrowIn(100001), std::nullopt);
    ASSERT_EQ(InfiniteLoopDetector::detectionCount, 100000);
    // Same file and line, another member: another position.
    InfiniteLoopDetector::Run("Other", "loop.cpp", 7);
    EXPECT_EQ(InfiniteLoopDetector::detectionCount, 0);
    EXPECT_EQ(FirstThrowIn(100001), std::nullopt) << "the count began again";
    // The 100,001 calls before this left the count at exactly 100,000, which is still allowed; one
    // more makes it 100,001 and throws.
    EXPECT_EQ(FirstThrowIn(1), 1) << "and still stops the loop that goes on";
}

TEST_F(InfiniteLoopDetectorTest, TheMacroCountsItsOwnLine) {
    // The macro must stay on the line directly after this one, or the expected line number no
    // longer matches.
    const int line = __LINE__ + 1;
    INFINITE_LOOP_DETECTOR_RUN();
    EXPECT_EQ(InfiniteLoopDetector::prevPoint,
              std::string(__FILE__) + ":" + std::to_string(line) + ", " + std::string(__func__) + "()");
    INFINITE_LOOP_DETECTOR_RUN();
    EXPECT_EQ(InfiniteLoopDetector::detectionCount, 0) << "a second line is a second position";
}

}  // namespace
