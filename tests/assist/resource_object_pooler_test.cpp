/*
 * Checks a pool that hands out copies of resource templates by path and takes them back for reuse.
 * The fixture registers two templates that count the copies made, so a test can tell a reused
 * object from a new one. An object goes from Instantiate to the caller, back through
 * ReturnTheObject to an inactive place under the group object, and out again at the next request
 * for its path. The remaining tests cover refused returns, missing templates, objects destroyed
 * outside the pool, and the lifetime of the static instance.
 */
#include "assist/resource_object_pooler.h"

#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "support/game_host.h"

using Brannoc::Assist::ResourceObjectPooler;
using Engine::GameObject;

namespace {

constexpr const char* kCoin = "Prefabs/PoolTestCoin";
constexpr const char* kFade = "Prefabs/PoolTestFade";

// Stands for whatever a pooled object plays or shows: it counts its enables and disables.
class Playing : public Engine::Component {
public:
    int enables = 0;
    int disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class PoolerTest : public ::testing::Test {
protected:
    int copiesMade = 0;
    ResourceObjectPooler* pooler = nullptr;
    // Must stay below copiesMade and pooler. The callback runs while the host is being
    // constructed, and members initialize in declaration order, so a pooler declared later would
    // be set back to null after the callback had filled it.
    GameHost host{[this] {
        for (const char* path : {kCoin, kFade}) {
            Engine::Resources::RegisterTemplate(path, [this](Engine::Transform* parent) {
                ++copiesMade;
                GameObject* go = GameObject::Create("template", parent);
                go->AddComponent<Playing>();
                return go;
            });
        }
        pooler = GameObject::Create("Pooler")->AddComponent<ResourceObjectPooler>();
    }};
};

TEST_F(PoolerTest, IsTheInstanceAndMakesItsGroup) {
    EXPECT_EQ(ResourceObjectPooler::instance, pooler);
    ASSERT_TRUE(pooler->poolingObjectGroupParent);
    EXPECT_EQ(pooler->poolingObjectGroupParent->name(), "poolingObjectGroup");
    EXPECT_EQ(pooler->poolingObjectGroupParent->transform()->parent(), pooler->transform());
}

TEST_F(PoolerTest, AReturnedObjectIsDeactivatedUnderTheGroupAndComesBackActiveAndDetached) {
    GameObject* parent = GameObject::Create("Screen");
    GameObject* coin = pooler->Instantiate(kCoin);
    ASSERT_NE(coin, nullptr);
    // The template names its object "template", so the path seen here was put on by the pool.
    EXPECT_EQ(coin->name(), kCoin);
    EXPECT_TRUE(coin->activeInHierarchy());
    coin->transform()->SetParent(parent->transform());  // callers re-parent what they get

    EXPECT_TRUE(pooler->ReturnTheObject(coin));
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->GetComponent<Playing>()->disables, 1);
    EXPECT_EQ(coin->transform()->parent(), pooler->poolingObjectGroupParent->transform());

    GameObject* again = pooler->Instantiate(kCoin);
    EXPECT_EQ(again, coin);
    EXPECT_EQ(copiesMade, 1);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform()->parent(), nullptr);
    // One enable came from the first hand-out and the second from the reuse.
    EXPECT_EQ(again->GetComponent<Playing>()->enables, 2);
}

// Reuse is last in, first out for each path: a then b go back, so b then a come out. The fade
// returned after them does not get in the way, as it waits under its own path.
TEST_F(PoolerTest, TheLastReturnedComesBackFirstAndPathsKeepTheirOwnStacks) {
    GameObject* a = pooler->Instantiate(kCoin);
    GameObject* b = pooler->Instantiate(kCoin);
    GameObject* fade = pooler->Instantiate(kFade);
    ASSERT_NE(a, b);
    EXPECT_EQ(copiesMade, 3);
    EXPECT_TRUE(pooler->ReturnTheObject(a));
    EXPECT_TRUE(pooler->ReturnTheObject(b));
    EXPECT_TRUE(pooler->ReturnTheObject(fade));

    EXPECT_EQ(pooler->Instantiate(kCoin), b);
    EXPECT_EQ(pooler->Instantiate(kCoin), a);
    GameObject* third = pooler->Instantiate(kCoin);  // the stack is empty now: a new copy
    EXPECT_NE(third, a);
    EXPECT_NE(third, b);
    EXPECT_NE(third, fade);
    // The four copies are a, b, fade and third; the two reused coins added none.
    EXPECT_EQ(copiesMade, 4);
    EXPECT_EQ(pooler->Instantiate(kFade), fade);
}

TEST_F(PoolerTest, OnlyObjectsHandedOutAndNotYetReturnedAreTaken) {
    // A matching name is not enough to be accepted. A refused object is also left as it was, still
    // active.
    GameObject* stranger = GameObject::Create(kCoin);  // same name, but not from the pool
    EXPECT_FALSE(pooler->ReturnTheObject(stranger));
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_FALSE(pooler->ReturnTheObject(nullptr));

    GameObject* coin = pooler->Instantiate(kCoin);
    EXPECT_TRUE(pooler->ReturnTheObject(coin));
    EXPECT_FALSE(pooler->ReturnTheObject(coin));  // twice
    // Returned once, so it is handed out once.
    EXPECT_EQ(pooler->Instantiate(kCoin), coin);
    // Had the second return been accepted, the same coin would be handed to two callers here.
    EXPECT_NE(pooler->Instantiate(kCoin), coin);
}

TEST_F(PoolerTest, AMissingTemplateLogsEveryTimeAndGivesNull) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A new capture for each attempt starts with no lines, so a count of one proves that the
        // second failure is logged too and not just the first.
        Engine::LogCapture capture;
        EXPECT_EQ(pooler->Instantiate("Prefabs/Nothing"), nullptr);
        ASSERT_EQ(capture.lines().size(), 1u) << attempt;
        EXPECT_EQ(capture.lines()[0].level, Engine::LogLevel::Error);
        EXPECT_EQ(capture.lines()[0].text, "Cannot find target object from resources path : Prefabs/Nothing");
    }
    // pooledObjects tracks what is handed out, so a failed request must leave no entry in it.
    EXPECT_TRUE(pooler->pooledObjects.empty());
}

TEST_F(PoolerTest, IdleObjectsDestroyedBehindThePoolAreSkipped) {
    GameObject* a = pooler->Instantiate(kCoin);
    GameObject* b = pooler->Instantiate(kCoin);
    pooler->ReturnTheObject(a);
    pooler->ReturnTheObject(b);
    // b was returned last and would be next out. The pool has to pass over the dead entry and give
    // a, without making a third copy.
    Engine::DestroyImmediate(b);
    EXPECT_EQ(pooler->Instantiate(kCoin), a);
    EXPECT_EQ(copiesMade, 2);

    // One destroyed while handed out can no longer be returned.
    Engine::DestroyImmediate(a);
    GameObject* c = pooler->Instantiate(kCoin);
    ASSERT_NE(c, nullptr);
    // The one remaining entry is c, the object now handed out.
    EXPECT_EQ(pooler->pooledObjects.size(), 1u);  // a's entry was dropped
}

TEST(PoolerGroupTest, AGroupGivenByTheSceneIsUsed) {
    ResourceObjectPooler* pooler = nullptr;
    GameObject* group = nullptr;
    GameHost host([&] {
        Engine::Resources::RegisterTemplate(kCoin,
                                            [](Engine::Transform* parent) { return GameObject::Create("t", parent); });
        group = GameObject::Create("Idle");
        GameObject* holder = GameObject::Create("Pooler");
        // While the holder is inactive the new component does not wake, which leaves time to set
        // the group. Woken first, the pooler would make a group of its own, and the child count
        // checked below would not be 0.
        holder->SetActive(false);  // wired before it wakes, as a scene file would
        pooler = holder->AddComponent<ResourceObjectPooler>();
        pooler->poolingObjectGroupParent = group;
        holder->SetActive(true);
    });
    ASSERT_NE(pooler, nullptr);
    EXPECT_EQ(pooler->transform()->childCount(), 0);
    GameObject* coin = pooler->Instantiate(kCoin);
    pooler->ReturnTheObject(coin);
    EXPECT_EQ(coin->transform()->parent(), group->transform());
}

TEST(PoolerLifetimeTest, TheInstanceIsClearedWithThePooler) {
    GameHost host;
    auto* pooler = GameObject::Create("Pooler")->AddComponent<ResourceObjectPooler>();
    EXPECT_EQ(ResourceObjectPooler::instance, pooler);
    // Without this clearing, the static pointer would dangle and later users of the instance would
    // reach a destroyed component.
    Engine::DestroyImmediate(pooler->gameObject());
    EXPECT_EQ(ResourceObjectPooler::instance, nullptr);
}

}  // namespace
