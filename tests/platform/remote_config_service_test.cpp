/*
 * Runs the desktop config service on a real file in a temporary folder, checking which origin the
 * handlers hear, which value is served afterwards and which warnings are logged. Write puts the
 * file in place, Fetch makes one fetch with a handler of its own, and Latest reads the setting
 * back, with "none" standing for a missing one. With no Runtime alive the answer comes inside
 * FetchConfigs, which Fetch relies on; the last test makes a Runtime, and there the answer waits
 * for a frame.
 */
#include "platform/remote_config_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/objects/runtime.h"
#include "engine/time/clock.h"
#include "services/remote_config/remote_config_file.h"
#include "support/temp_folder.h"

using namespace Engine;

namespace {

class DesktopRemoteConfig : public ::testing::Test {
protected:
    // Replaces the whole file. The stream is a temporary, so it is flushed and closed at the end
    // of the statement, before a fetch can read it; binary mode keeps the bytes as given.
    void Write(const std::string& text) const {
        std::ofstream(folder.path() / DesktopRemoteConfigService::kFileName, std::ios::binary) << text;
    }
    // Fetches once and gives the origins the handler heard.
    std::vector<ConfigOrigin> Fetch() {
        std::vector<ConfigOrigin> heard;
        const int id = service.SubscribeFetchCompleted(
            [&](const ConfigResponse& response) { heard.push_back(response.requestOrigin); });
        service.FetchConfigs({}, {});
        // The handler holds a reference to the local heard while the service lives on, so it must
        // go before the return.
        service.UnsubscribeFetchCompleted(id);
        return heard;
    }
    std::string Latest() const { return service.GetString("latestVersion", "none"); }

    TempFolder folder{"ferrowin-remote"};
    // Built from folder.path(), so it must stay declared after folder: members are initialised in
    // the order of declaration.
    DesktopRemoteConfigService service{&RemoteConfigFile::Decode, folder.path()};
};

}  // namespace

TEST_F(DesktopRemoteConfig, NoFileAnswersTheDefaultsQuietly) {
    LogCapture log;
    EXPECT_EQ(Fetch(), std::vector<ConfigOrigin>{ConfigOrigin::Default});
    EXPECT_EQ(Latest(), "none");
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
}

TEST_F(DesktopRemoteConfig, AFileThatReadsIsTheRemoteAnswer) {
    Write(R"({"latestVersion": "1.3.0", "other": 5})");
    EXPECT_EQ(Fetch(), std::vector<ConfigOrigin>{ConfigOrigin::Remote});
    EXPECT_EQ(Latest(), "1.3.0");
    EXPECT_EQ(service.GetString("other", "-"), "-") << "only texts are settings";
    EXPECT_EQ(ConfigOriginName(ConfigOrigin::Remote), "remote");
    EXPECT_EQ(ConfigOriginName(ConfigOrigin::Default), "default");
    EXPECT_EQ(ConfigOriginName(ConfigOrigin::Cached), "cached");
}

TEST_F(DesktopRemoteConfig, AFileThatDoesNotReadIsIgnoredWithAWarningAndForgetsTheLastSettings) {
    struct Case {
        const char* name;
        std::string text;
        const char* warning;
    };
    // The first three texts carry 9.0.0, so a reader that let one through would show it in Latest.
    // In the third the pad alone has kMaxFileBytes characters, which puts a well-formed object
    // over the limit by its key and brackets. The last holds the second half of a surrogate pair
    // without the first.
    const std::vector<Case> cases = {
        {"not JSON", R"({"latestVersion": "9.0.0")", "does not read"},
        {"not an object", R"(["latestVersion", "9.0.0"])", "does not read"},
        {"too large",
         R"({"latestVersion": "9.0.0", "pad": ")" + std::string(DesktopRemoteConfigService::kMaxFileBytes, 'x') + "\"}",
         "is larger than"},
        {"a lone surrogate", R"({"latestVersion": "\udc00"})", "does not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a good fetch of 1.0.0; without it, "none" afterwards would not
        // show that the old settings were dropped.
        Write(R"({"latestVersion": "1.0.0"})");
        ASSERT_EQ(Fetch(), std::vector<ConfigOrigin>{ConfigOrigin::Remote});
        Write(c.text);
        LogCapture log;
        EXPECT_EQ(Fetch(), std::vector<ConfigOrigin>{ConfigOrigin::Default});
        EXPECT_EQ(Latest(), "none") << "the settings of an earlier fetch are not kept as if fetched";
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
    }
}

TEST_F(DesktopRemoteConfig, AFolderInTheFilesPlaceOrNoReaderIsADefaultAnswerWithAWarning) {
    {
        // A folder of that name exists but cannot be read as a file, unlike the missing file
        // above, which gives no warning.
        std::filesystem::create_directories(folder.path() / DesktopRemoteConfigService::kFileName);
        LogCapture log;
        EXPECT_EQ(Fetch(), std::vector<ConfigOrigin>{ConfigOrigin::Default});
        EXPECT_EQ(log.Count(LogLevel::Warning, "cannot be read"), 1);
        // The name must be free again before Write can create a file there.
        std::filesystem::remove(folder.path() / DesktopRemoteConfigService::kFileName);
    }
    Write(R"({"latestVersion": "1.0.0"})");
    // A good file is in place, so the default answer can only come from the null reader.
    DesktopRemoteConfigService withoutReader(nullptr, folder.path());
    LogCapture log;
    std::vector<ConfigOrigin> heard;
    withoutReader.SubscribeFetchCompleted([&](const ConfigResponse& r) { heard.push_back(r.requestOrigin); });
    withoutReader.FetchConfigs({}, {});
    EXPECT_EQ(heard, std::vector<ConfigOrigin>{ConfigOrigin::Default});
    EXPECT_EQ(log.Count(LogLevel::Warning, "No reader"), 1);
}

// In a running game the answer comes on a later frame, to the handlers still subscribed,
// and never from a service that is gone.
TEST_F(DesktopRemoteConfig, TheAnswerArrivesAtTheNextFrameToTheHandlersStillThere) {
    Runtime runtime(std::make_unique<SteppedClock>());
    Write(R"({"latestVersion": "2.0.0"})");
    int kept = 0;
    int dropped = 0;
    service.SubscribeFetchCompleted([&](const ConfigResponse&) { ++kept; });
    const int leaving = service.SubscribeFetchCompleted([&](const ConfigResponse&) { ++dropped; });
    service.FetchConfigs({}, {});
    EXPECT_EQ(kept, 0);
    // Leaves between the fetch and the frame, so the handlers are those subscribed at delivery,
    // not at the call.
    service.UnsubscribeFetchCompleted(leaving);
    runtime.RunFrames(1);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);

    int heardFromGone = 0;
    {
        // Destroyed with its answer still due; the counter lives outside the block so that a late
        // call could be seen.
        DesktopRemoteConfigService gone(&RemoteConfigFile::Decode, folder.path());
        gone.SubscribeFetchCompleted([&](const ConfigResponse&) { ++heardFromGone; });
        gone.FetchConfigs({}, {});
    }
    runtime.RunFrames(1);
    EXPECT_EQ(heardFromGone, 0);
}
