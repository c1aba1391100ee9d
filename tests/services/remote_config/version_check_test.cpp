#include "services/remote_config/version_check.h"

#include <gtest/gtest.h>

#include <string_view>

using VersionCheck::CompareWithLatest;
using VersionCheck::Outcome;

TEST(VersionCheck, TheLatestVersionIsPaddedToThreePartsAndComparedMostSignificantFirst) {
    struct Case {
        std::string_view latest;
        std::string_view app;
        Outcome outcome;
    };
    const Case cases[] = {
        {"1.2", "1.1.9", Outcome::UpdateAvailable},  // 1.2 counts as 1.2.0
        {"1.2.0", "1.2.0", Outcome::UpToDate},
        {"1.2.0", "1.3.0", Outcome::UpToDate},  // a newer app asks nothing
        {"2", "1.9.9", Outcome::UpdateAvailable},
        {"1.2", "1.2.1", Outcome::UpToDate},
        {"1.2.1", "1.2.0", Outcome::UpdateAvailable},
        {"1.10.0", "1.9.0", Outcome::UpdateAvailable},  // numbers, not texts
        {"0.9.9", "1.0.0", Outcome::UpToDate},
        {"01.2.3", "1.2.3", Outcome::UpToDate},   // leading zeros are the same number
        {"1.2.3.4", "1.2.3", Outcome::UpToDate},  // a fourth part is not compared
        {"1.2.4.0", "1.2.3", Outcome::UpdateAvailable},
        {"1.2.3.x", "1.2.3", Outcome::UpToDate},
        {"1.2.3", "1.2.3.9", Outcome::UpToDate},
        {"2147483647.0.0", "1.0.0", Outcome::UpdateAvailable},  // the largest part that fits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareWithLatest(c.app, c.latest), c.outcome) << "latest " << c.latest << ", app " << c.app;
    }
}

// Whatever does not read ends the check without a question.
TEST(VersionCheck, PartsThatAreNotNumbersOrDoNotFitEndTheCheck) {
    struct Case {
        std::string_view latest;
        std::string_view app;
    };
    const Case cases[] = {
        {"", "1.0.0"},  // missing or empty: "" is no number
        {"1.2.x", "1.2.0"},
        {"1.2.x", "1.1.0"},  // even where the comparison would end before it
        {"x.2.0", "0.1.0"},
        {"1..0", "0.1.0"},  // an empty part
        {"1.2.", "1.2.0"},
        {" 1.2.0", "1.0.0"},  // no blanks
        {"+1.2.0", "1.0.0"},  // no signs
        {"-1.0.0", "1.0.0"},
        {"1.2.0 ", "1.0.0"},
        {"2147483648.0.0", "1.0.0"},  // past 32 bits
        {"99999999999999999999", "1.0.0"},
        {"1.2.1", "1.2"},  // the app ends before the third part the comparison needs
        {"2.0", "2"},      // ... or the second
        {"1.3.0", "1.x.0"},
        {"1.0.0", "4294967297.0.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareWithLatest(c.app, c.latest), Outcome::Unreadable)
            << "latest \"" << c.latest << "\", app \"" << c.app << "\"";
    }
}

// A two-part app version is compared as far as it goes: a difference in the first two parts
// decides without a third.
TEST(VersionCheck, AShortAppVersionIsReadOnlyAsFarAsTheComparisonGoes) {
    EXPECT_EQ(CompareWithLatest("1.2", "1.3.0"), Outcome::UpdateAvailable);
    EXPECT_EQ(CompareWithLatest("1.2", "1.1.5"), Outcome::UpToDate);
    EXPECT_EQ(CompareWithLatest("2", "1.0"), Outcome::UpToDate);
    EXPECT_EQ(CompareWithLatest("1.2", "1.2"), Outcome::Unreadable);
}
