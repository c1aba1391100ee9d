#include <gtest/gtest.h>

#include "base/log.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/runtime.h"
#include "engine/runtime_fixture.h"

namespace {

// A component that cannot work without its target, as the game's components with scene
// wires are.
class NeedsTarget : public Engine::Component {
public:
    Engine::GameObject* target = nullptr;
    bool working = false;

protected:
    void Awake() override { working = RequireWire(target != nullptr, "NeedsTarget", "target"); }
};

TEST(RequireWire, AMissingWireIsReportedOnceWithWhatToSet) {
    RuntimeFixture fixture;
    Engine::LogCapture log;
    NeedsTarget* wired = nullptr;
    {
        // As a scene builder does: the fields are set before the components wake.
        const Engine::Runtime::AwakeBatch batch;
        wired = Engine::GameObject::Create("Wired")->AddComponent<NeedsTarget>();
        wired->target = wired->gameObject();
    }
    EXPECT_TRUE(wired->working);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "has no target"), 0);

    auto* first = Engine::GameObject::Create("First")->AddComponent<NeedsTarget>();
    auto* second = Engine::GameObject::Create("Second")->AddComponent<NeedsTarget>();
    EXPECT_FALSE(first->working);
    EXPECT_FALSE(second->working);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "NeedsTarget on First has no target: set it in the scene"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "has no target"), 1) << "once per class and field, not per object";
}

}  // namespace
