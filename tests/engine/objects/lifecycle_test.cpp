/*
 * Pins down the order in which components receive their hooks and when objects really die.
 * Recorder components write each hook into a journal owned by the test, which is compared after
 * frames are stepped by hand at 1/60 s each. Around that, the tests cover activation through
 * parents, batched waking, deferred and immediate destruction, scene changes and re-parenting.
 * Tests clear the journal after their setup, so that a comparison sees only the hooks of the step
 * under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/scene.h"
#include "engine/objects/transform.h"
#include "engine/runtime_fixture.h"

using namespace Engine;

namespace {

// Records every hook it receives, in order, into a shared journal.
class Recorder : public Component {
public:
    // The journal is borrowed, not owned, and must live longer than the component. The tag goes in
    // front of each hook name, so several recorders can share one journal and still be told apart,
    // as in "a.Awake".
    explicit Recorder(std::vector<std::string>* journal, std::string tag = "")
        : journal_(journal), tag_(std::move(tag)) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { journal_->push_back(tag_ + hook); }
    std::vector<std::string>* journal_;
    std::string tag_;
};

// The journal outlives the runtime, which still reports OnDisable/OnDestroy as it shuts down.
struct Journal {
    std::vector<std::string> journal;
};

// The order of the bases matters: they are built left to right and destroyed in reverse, so the
// runtime goes down while the journal is still there to take its last entries.
class Lifecycle : public ::testing::Test, public Journal, public RuntimeFixture {};

}  // namespace

TEST_F(Lifecycle, AwakeThenOnEnableAtOnceStartBeforeFirstUpdate) {
    GameObject::Create("A")->AddComponent<Recorder>(&journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake", "OnEnable"}));
    journal.clear();
    Step();  // 1/60 s: no fixed step is due yet
    EXPECT_EQ(journal, (std::vector<std::string>{"Start", "Update", "LateUpdate"}));
    journal.clear();
    Step();  // 2/60 s crosses the first 0.02 s fixed step
    EXPECT_EQ(journal, (std::vector<std::string>{"FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesWhenActivated) {
    GameObject* go = GameObject::Create("A");
    // The object is switched off before the component is added; otherwise Awake and OnEnable would
    // run inside AddComponent.
    go->SetActive(false);
    go->AddComponent<Recorder>(&journal);
    Step();
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake", "OnEnable"}));
    // Toggling before the first frame repeats OnDisable and OnEnable but not Awake, and Start
    // still waits for the next step.
    go->SetActive(false);
    go->SetActive(true);
    Step();
    // The second frame (2/60 s) also runs the first fixed step, after Start.
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "FixedUpdate",
                                                 "Update", "LateUpdate"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildrenAndDisabledComponentsSkipUpdate) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    auto* rec = child->AddComponent<Recorder>(&journal);
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(journal.back(), "OnDisable");
    parent->SetActive(true);
    rec->set_enabled(false);
    // Cleared only after the parent is back on and the component is off, so the journal shows just
    // the three frames. They last 0.05 s, enough for fixed steps to fall due, so the empty result
    // covers Start and FixedUpdate as well as Update.
    journal.clear();
    Step(3);
    EXPECT_EQ(journal, (std::vector<std::string>{}));
}

TEST_F(Lifecycle, AwakeBatchDelaysWakingUntilTheBuilderIsDone) {
    std::vector<std::string> order;
    {
        // The batch holds back waking until it is destroyed at the closing brace. Each component
        // then gets Awake and OnEnable together, in creation order, rather than all the Awakes
        // first.
        Runtime::AwakeBatch batch;
        GameObject::Create("A")->AddComponent<Recorder>(&journal, "a.");
        GameObject::Create("B")->AddComponent<Recorder>(&journal, "b.");
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameDestroyImmediateDoesNot) {
    GameObject* deferred = GameObject::Create("Deferred");
    deferred->AddComponent<Recorder>(&journal, "d.");
    GameObject* now = GameObject::Create("Now");
    now->AddComponent<Recorder>(&journal, "n.");
    // A Ref turns false once its object is destroyed, so the checks below go through these and not
    // through the raw pointers, which would dangle.
    Ref<GameObject> deferredRef = deferred;
    Ref<GameObject> nowRef = now;
    Step();
    journal.clear();

    // Destroy from inside a frame is deferred to the frame's end; outside a frame it is at once.
    class Destroyer : public Component {
    public:
        GameObject* victim = nullptr;
        void Update() override {
            Destroy(victim);
            // Read straight after Destroy in the same Update, and kept in a field because the
            // victim can no longer be asked once the step has returned.
            stillThere = victim->IsAlive();
        }
        bool stillThere = false;
    };
    auto* destroyer = GameObject::Create("X")->AddComponent<Destroyer>();
    destroyer->victim = deferred;
    Step();
    EXPECT_TRUE(destroyer->stillThere);
    EXPECT_FALSE(deferredRef);
    EXPECT_EQ(journal.back(), "d.OnDestroy");

    // No frame is running or stepped here, so the two journal entries checked below must come from
    // this call itself, OnDisable before OnDestroy.
    DestroyImmediate(now);
    EXPECT_FALSE(nowRef);
    EXPECT_EQ(runtime.Find("Now"), nullptr);
    EXPECT_EQ(journal[journal.size() - 2], "n.OnDisable");
    EXPECT_EQ(journal.back(), "n.OnDestroy");
}

TEST_F(Lifecycle, DestroyingAParentDestroysChildrenAndEmptiesTheirRefs) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    Ref<Recorder> rec = child->AddComponent<Recorder>(&journal);
    DestroyImmediate(parent);
    EXPECT_FALSE(rec);
    EXPECT_EQ(rec.get(), nullptr);
    EXPECT_EQ(journal.back(), "OnDestroy");
    Step();  // the freed objects must not be touched by the frame
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("A");
    auto* rec = go->AddComponent<Recorder>(&journal);
    // Called outside a frame, so it takes effect at once and the checks need no Step.
    Destroy(rec);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(go->IsAlive());
    EXPECT_EQ(journal.back(), "OnDestroy");
}

TEST(Scenes, LoadingASceneKeepsOnlyTheKeptObjects) {
    std::vector<std::string> journal;
    // This test builds its own runtime instead of using the fixture. It is declared after the
    // journal so that it is destroyed first, as the kept recorder still writes to the journal at
    // shutdown.
    Runtime runtime(std::make_unique<SteppedClock>());
    runtime.RegisterScene("First", [&] {
        GameObject::Create("Temporary")->AddComponent<Recorder>(&journal, "t.");
        GameObject* kept = GameObject::Create("Kept");
        kept->AddComponent<Recorder>(&journal, "k.");
        DontDestroyOnLoad(kept);
    });
    runtime.RegisterScene("Second", [] { GameObject::Create("Fresh"); });
    runtime.LoadScene("First");
    // The builder's pointers are local to its lambda, so the objects are looked up by name while
    // the first scene is loaded.
    Ref<GameObject> temporary = runtime.Find("Temporary");
    Ref<GameObject> kept = runtime.Find("Kept");
    ASSERT_TRUE(temporary && kept);
    runtime.LoadScene("Second");
    EXPECT_FALSE(temporary);
    EXPECT_TRUE(kept);
    EXPECT_NE(runtime.Find("Fresh"), nullptr);
    EXPECT_EQ(runtime.activeScene()->name(), "Second");
    // Counting, rather than looking at the last entry, shows that the kept object was never
    // destroyed at any point and the temporary one exactly once.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "k.OnDestroy"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "t.OnDestroy"), 1);
}

TEST_F(Lifecycle, HierarchyPathsSiblingOrderAndReparenting) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* a = GameObject::Create("A", canvas->transform());
    GameObject* b = GameObject::Create("B", canvas->transform());
    GameObject* leaf = GameObject::Create("Leaf", b->transform());
    EXPECT_EQ(runtime.Find("Canvas/B/Leaf"), leaf);
    EXPECT_EQ(runtime.Find("Canvas/C"), nullptr);
    // Moving B to the front pushes A from index 0 to 1.
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(canvas->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);

    canvas->transform()->set_localPosition({10, 0, 0});
    leaf->transform()->set_localPosition({1, 2, 0});
    // With true the world position is kept. A and B both sit at the canvas's origin, so it is (10,
    // 0, 0) + (1, 2, 0) = (11, 2, 0) before and after.
    leaf->transform()->SetParent(a->transform(), true);
    EXPECT_EQ(runtime.Find("Canvas/A/Leaf"), leaf);
    EXPECT_EQ(leaf->transform()->position(), Vector3(11, 2, 0));
    // With false the local position is kept instead. It is still (1, 2, 0), and with no parent to
    // add its offset that is also the world position, so x drops from 11 to 1.
    leaf->transform()->SetParent(nullptr, false);
    EXPECT_EQ(leaf->transform()->position(), Vector3(1 - 10 + 10 - 0, 2, 0));
    EXPECT_EQ(leaf->transform()->root(), leaf->transform());
}
