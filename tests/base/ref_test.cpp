// Engine::Ref once its object is gone: reading it as empty is part of its contract, going
// through it is a bug that debug builds stop at.
#include <gtest/gtest.h>

#include "base/object.h"
#include "engine/objects/game_object.h"
#include "engine/runtime_fixture.h"

using namespace Engine;

namespace {

class RefAfterDeath : public ::testing::Test, protected RuntimeFixture {
protected:
    GameObject* doomed = GameObject::Create("Doomed");
    Ref<GameObject> ref = doomed;
};

TEST_F(RefAfterDeath, ReadsAsEmptyAndKeepsItsIdentity) {
    const Ref<GameObject> copy = ref;
    const Ref<GameObject> other = GameObject::Create("Other");
    DestroyImmediate(doomed);

    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == static_cast<const GameObject*>(nullptr));
    EXPECT_TRUE(ref == copy);
    EXPECT_FALSE(ref == other);
    EXPECT_NE(ref.identity(), nullptr);
    ref.reset();
    EXPECT_FALSE(ref == copy);
}

using RefAfterDeathDeathTest = RefAfterDeath;

constexpr const char* kAdvice = "destroyed: check the Ref with get\\(\\) or bool first";

TEST_F(RefAfterDeathDeathTest, ArrowStopsDebugBuilds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EQ(ref->name(), "Doomed");  // alive: nothing in the way
    DestroyImmediate(doomed);
    // operator-> alone, not a member access through it: unchecked it gives null, which an
    // optimised build can run here without harm.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(ref.operator->(), nullptr), kAdvice);
}

TEST_F(RefAfterDeathDeathTest, StarStopsDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "unchecked, * of a dead Ref binds a null reference";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EQ((*ref).name(), "Doomed");
    DestroyImmediate(doomed);
    EXPECT_DEATH((void)*ref, kAdvice);
}

}  // namespace
