/*
 * Checks how resources are found across two root folders and how objects are made from registered
 * templates. SetUp writes both roots under the host's data folder and registers "high" before
 * "low"; the tests then load by paths without an extension.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/transform.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

// Notes what value held when Awake ran. The -1 means that Awake has not run, and 0 that it ran
// before the template set value.
class Wired : public Component {
public:
    int value = 0;
    int valueAtAwake = -1;

protected:
    void Awake() override { valueAtAwake = value; }
};

class ResourcesTest : public ::testing::Test {
protected:
    GameHost host;
    void SetUp() override {
        std::filesystem::create_directories(host.dataDir() / "high" / "Texts");
        std::filesystem::create_directories(host.dataDir() / "low" / "Texts");
        // The greeting is in both roots with different texts, so the text tells which root
        // answered; other.csv is only in the later one.
        std::ofstream(host.dataDir() / "high" / "Texts" / "greeting.txt") << "hand-made";
        std::ofstream(host.dataDir() / "low" / "Texts" / "greeting.txt") << "generated";
        std::ofstream(host.dataDir() / "low" / "Texts" / "other.csv") << "a,b";
        Resources::SetRoots({host.dataDir() / "high", host.dataDir() / "low"});
    }
    // Resources is reached through static calls, so it does not end with the fixture and is
    // cleared here, while host still exists.
    void TearDown() override { Resources::Clear(true); }
};

}  // namespace

TEST_F(ResourcesTest, EarlierRootsOverrideLaterOnesAndLoadsAreCached) {
    auto greeting = Resources::Load<TextAsset>("Texts/greeting");
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->text, "hand-made");
    // Compares the handles, not the texts: the second load must give the same asset.
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/greeting"), greeting);
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/other")->text, "a,b");
}

TEST_F(ResourcesTest, MissingOrEscapingPathsReturnEmptyAndLogOneError) {
    // Joining an absolute path to a root with std::filesystem would replace the root, so it has to
    // be refused just as ".." is.
    for (const char* path : {"Texts/missing", "../outside", "/etc/passwd", ""}) {
        LogCapture capture;
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr) << path;
        EXPECT_EQ(capture.lines().size(), 1u) << path;
        EXPECT_EQ(capture.lines().at(0).level, LogLevel::Error) << path;
    }
}

TEST_F(ResourcesTest, TemplatesAreWiredBeforeTheirComponentsWake) {
    Resources::RegisterTemplate("Prefabs/Wired", [](Transform* parent) {
        GameObject* go = GameObject::Create("Wired", parent);
        // The value is set after AddComponent returns, so Awake must wait until the template
        // function is done; otherwise it would see 0.
        go->AddComponent<Wired>()->value = 5;
        return go;
    });
    GameObject* parent = GameObject::Create("Parent");
    GameObject* made = Resources::Instantiate("Prefabs/Wired", parent->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->parent(), parent->transform());
    EXPECT_EQ(made->GetComponent<Wired>()->valueAtAwake, 5);

    LogCapture capture;
    EXPECT_EQ(Resources::Instantiate("Prefabs/Nothing"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Prefabs/Nothing"), 1);
}
