/*
 * Checks that the test host advances time in exact frames, delivers pointer events to an object
 * found by its hierarchy path, and owns a data folder that goes away with it. The handler on the
 * button appends one letter per event, so a single string shows both which events arrived and in
 * what order.
 */
#include <gtest/gtest.h>

#include "engine/objects/component.h"
#include "engine/time/time.h"
#include "engine/widgets/pointer_events.h"
#include "platform/application.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

class PressCounter : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    std::string events;
    void OnPointerDown(const PointerEventData&) override { events += "d"; }
    void OnPointerUp(const PointerEventData&) override { events += "u"; }
    void OnPointerClick(const PointerEventData&) override { events += "c"; }
};

void BuildScene() {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    GameObject::CreateUI("Button", canvas->transform())->AddComponent<PressCounter>();
}

}  // namespace

TEST(GameHostTest, StepsExactFramesAndPressesByPath) {
    GameHost host(BuildScene);
    host.Step(60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-9);
    // Half a second at 60 frames a second is 30 frames, so the count goes from 60 to 90.
    host.StepSeconds(0.5);
    EXPECT_EQ(Time::frameCount(), 90);

    // Press gives "d", "u", "c"; the bare PointerDown then adds a second "d" with no release,
    // hence "ducd".
    host.Press("Canvas/Button");
    host.PointerDown("Canvas/Button");
    EXPECT_EQ(host.Find("Canvas/Button")->GetComponent<PressCounter>()->events, "ducd");

    // A disabled handler hears nothing.
    host.Find("Canvas/Button")->GetComponent<PressCounter>()->set_enabled(false);
    host.Press("Canvas/Button");
    EXPECT_EQ(host.Find("Canvas/Button")->GetComponent<PressCounter>()->events, "ducd");
}

TEST(GameHostTest, EachHostHasItsOwnDataFolder) {
    std::filesystem::path first;
    {
        GameHost a;
        // The path is copied out because the host is destroyed at the end of this scope, and its
        // folder with it.
        first = a.dataDir();
        EXPECT_EQ(Application::persistentDataPath(), first);
        EXPECT_TRUE(std::filesystem::is_directory(first));
    }
    EXPECT_FALSE(std::filesystem::exists(first));
    GameHost b;
    EXPECT_NE(b.dataDir(), first);
}
