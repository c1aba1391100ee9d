/*
 * Drives the life of objects and components: a frame loop that calls their callbacks in a fixed
 * order, and the waking, enabling and destroying that feed it. Wake enters a component in
 * components_, NotifyEnabled queues its Start, and only started, enabled components get updates.
 * Destroying one nulls its slot and parks the object in graveyard_ rather than freeing it under a
 * running pass; Frame compacts and frees at its end. Requests through QueueDestroy and scene loads
 * made during a frame also wait until then.
 */
#include "engine/objects/runtime.h"

#include <algorithm>
#include <cassert>

#include "base/log.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/scene.h"
#include "engine/objects/transform.h"
#include "engine/time/time.h"

namespace Engine {

Runtime::Runtime(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)),
      mainThread_(std::make_shared<MainThreadQueue>()),
      activeScene_(std::make_unique<Scene>("Untitled")),
      keptScene_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    assert(instance_ == nullptr && "only one Runtime may exist at a time");
    // The Time values are static and outlive a runtime, so each new one starts them afresh.
    instance_ = this;
    Time::deltaTime_ = 0.0f;
    Time::unscaledDeltaTime_ = 0.0f;
    Time::timeScale_ = 1.0f;
    Time::time_ = 0.0;
    Time::unscaledTime_ = 0.0;
    Time::realtime_ = 0.0;
    Time::frameCount_ = 0;
    Time::inFixedStep_ = false;
    lastFrameTime_ = clock_->Now();
}

// Roots are copied first because DestroyNow erases them from roots_. instance_ is cleared last, so
// OnDisable and OnDestroy callbacks can still reach the runtime.
Runtime::~Runtime() {
    for (Scene* scene : {activeScene_.get(), keptScene_.get()}) {
        std::vector<GameObject*> roots;
        for (auto& r : scene->roots_) roots.push_back(r.get());
        for (GameObject* r : roots) DestroyNow(r);
    }
    graveyard_.clear();
    instance_ = nullptr;
}

// ---- frame -------------------------------------------------------------------------

template <class F>
void Runtime::ForEachLive(F&& f) {
    // Components woken during the pass are appended and wait for the next pass.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed on each turn because a callback may grow the vector and move its storage. A slot
        // turns null when its component is destroyed during the pass.
        Component* c = components_[i];
        if (c != nullptr && c->started_ && c->enableNotified_) f(c);
    }
}

void Runtime::Frame() {
    inFrame_ = true;
    const double frameInterval = targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 0.0;
    const double now = clock_->NextFrame(frameInterval);
    // A long stall counts as at most maximumDeltaTime, and a clock that steps back counts as zero.
    // realtime_ below takes the unclamped time.
    double dt = std::clamp(now - lastFrameTime_, 0.0, static_cast<double>(Time::maximumDeltaTime));
    lastFrameTime_ = now;
    const double scaled = dt * Time::timeScale_;
    Time::unscaledDeltaTime_ = static_cast<float>(dt);
    Time::deltaTime_ = static_cast<float>(scaled);
    Time::time_ += scaled;
    Time::unscaledTime_ += dt;
    Time::realtime_ = now;
    ++Time::frameCount_;

    mainThread_->Drain();
    RunHooks(FramePhase::Input);

    fixedAccumulator_ += scaled;
    const double fixed = Time::fixedDeltaTime_;
    // Leftover time carries over: with a fixed step of 0.02, a scaled frame of 0.05 runs two steps
    // and keeps 0.01. The small tolerance lets a sum that rounding left just short of a step still
    // count as one.
    while (fixedAccumulator_ + 1e-9 >= fixed) {
        fixedAccumulator_ -= fixed;
        // Repeated for each step, so a component enabled during one step has its Start before the
        // next FixedUpdate.
        RunStarts();
        Time::inFixedStep_ = true;
        ForEachLive([](Component* c) { c->FixedUpdate(); });
        RunHooks(FramePhase::FixedStep);
        Time::inFixedStep_ = false;
    }

    // Needed again because a frame may have no fixed step due, and the last step may have queued
    // more.
    RunStarts();
    ForEachLive([](Component* c) { c->Update(); });
    routines_.ResumeDue();
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Animation);
    ForEachLive([](Component* c) { c->LateUpdate(); });
    RunHooks(FramePhase::Draw);

    // inFrame_ is still true here, so destroys requested by callbacks join the queue for the next
    // round instead of flushing recursively.
    FlushDestroyQueue();
    if (freeSlots_ > 0) {
        std::erase(components_, nullptr);
        // Destruction finds a slot through registryIndex_, so the indices must follow the
        // compaction: in [A, null, B], B moves from 2 to 1.
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = static_cast<int>(i);
        freeSlots_ = 0;
    }
    graveyard_.clear();
    inFrame_ = false;

    // Runs with inFrame_ already false, after the old frame's objects are flushed and freed.
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        DoLoadScene(name);
    }
}

// A quit request is checked between frames, so the frame that makes it still runs to its end.
void Runtime::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i) Frame();
}

void Runtime::RunStarts() {
    // NOLINTNEXTLINE(modernize-loop-convert): the list may grow while it runs
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (c == nullptr) continue;
        // Cleared before the checks, so a component dropped here for being disabled can be queued
        // again by its next NotifyEnabled.
        c->startQueued_ = false;
        if (c->started_ || !c->enableNotified_) continue;
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

void Runtime::RunHooks(FramePhase phase) {
    // NOLINTNEXTLINE(modernize-loop-convert): the list may grow while it runs
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase == phase) hooks_[i].fn();
    }
}

// Ids count up and are not reused, so a stale id cannot remove a newer hook.
int Runtime::AddHook(FramePhase phase, std::function<void()> hook) {
    const int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void Runtime::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

// ---- lifecycle ---------------------------------------------------------------------

void Runtime::RegisterNew(Component* c) {
    if (!c->gameObject_->activeInHierarchy_) return;  // woken when its object activates
    if (awakeBatchDepth_ > 0) {
        awakeQueue_.emplace_back(c);
    } else {
        Wake(c);
    }
}

// The component is registered before Awake runs, so if Awake destroys it, its slot can be found
// and nulled.
void Runtime::Wake(Component* c) {
    if (c->awoken_ || c->destroying_) return;
    c->awoken_ = true;
    c->registryIndex_ = static_cast<int>(components_.size());
    components_.push_back(c);
    c->Awake();
    // Tested after Awake because that callback may have disabled or destroyed the component,
    // deactivated its object, or already caused the enable notification.
    if (c->enabled_ && !c->destroying_ && c->gameObject_->activeInHierarchy_ && !c->enableNotified_) {
        NotifyEnabled(c);
    }
}

void Runtime::NotifyEnabled(Component* c) {
    // Set before the callback, so a component that disables itself inside OnEnable still gets its
    // matching OnDisable.
    c->enableNotified_ = true;
    c->OnEnable();
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.emplace_back(c);
    }
}

// Pairs each OnDisable with an earlier OnEnable. The flag drops first, which makes a nested call
// return at once.
void Runtime::NotifyDisabled(Component* c) {
    if (!c->enableNotified_) return;
    c->enableNotified_ = false;
    routines_.StopAllOf(c);
    c->OnDisable();
}

// Expects activeInHierarchy_ to be up to date for the subtree. A child that is itself switched off
// returns here, so nothing below it is woken.
void Runtime::OnActivated(GameObject* go) {
    if (!go->activeInHierarchy_ || go->destroying_) return;
    // Copies: callbacks may add or remove components and children.
    std::vector<Component*> components;
    for (auto& c : go->components_) components.push_back(c.get());
    for (Component* c : components) {
        // Earlier callbacks in this loop may have destroyed the component or switched the object
        // off again.
        if (!c->IsAlive() || c->destroying_ || !go->activeInHierarchy_) continue;
        if (!c->awoken_) {
            if (awakeBatchDepth_ > 0) {
                awakeQueue_.emplace_back(c);
            } else {
                Wake(c);
            }
        } else if (c->enabled_ && !c->enableNotified_) {
            NotifyEnabled(c);
        }
    }
    std::vector<Ref<GameObject>> children;
    for (auto& child : go->children_) children.emplace_back(child.get());
    for (auto& child : children) {
        if (child) OnActivated(child.get());
    }
}

// Mirror of OnActivated, likewise run after the flags are updated. Components that were never
// enabled need no test here, as NotifyDisabled ignores them.
void Runtime::OnDeactivated(GameObject* go) {
    if (go->activeInHierarchy_) return;
    std::vector<Component*> components;
    for (auto& c : go->components_) components.push_back(c.get());
    for (Component* c : components) {
        if (c->IsAlive()) NotifyDisabled(c);
    }
    std::vector<Ref<GameObject>> children;
    for (auto& child : go->children_) children.emplace_back(child.get());
    for (auto& child : children) {
        if (child) OnDeactivated(child.get());
    }
}

Runtime::AwakeBatch::AwakeBatch() { ++Runtime::instance()->awakeBatchDepth_; }

Runtime::AwakeBatch::~AwakeBatch() {
    Runtime* runtime = Runtime::instance();
    // Nested batches only lower the depth; going from 1 to 0 wakes what was queued. The depth is
    // already 0 then, so components added by an Awake wake at once.
    if (--runtime->awakeBatchDepth_ == 0) runtime->CloseAwakeBatch();
}

void Runtime::CloseAwakeBatch() {
    // NOLINTNEXTLINE(modernize-loop-convert): the list may grow while it runs
    for (std::size_t i = 0; i < awakeQueue_.size(); ++i) {
        Component* c = awakeQueue_[i].get();
        // A component on an inactive object is dropped here and woken by OnActivated later. If an
        // Awake opens and closes its own batch, that one drains this queue from the start; awoken_
        // skips those done, and this loop then finds the list empty.
        if (c != nullptr && c->gameObject_->activeInHierarchy_) Wake(c);
    }
    awakeQueue_.clear();
}

// ---- destruction -------------------------------------------------------------------

void Runtime::QueueDestroy(Object* o) {
    if (!o->IsAlive()) return;
    destroyQueue_.emplace_back(o);
    // Outside a frame there is no end of frame to wait for, so the object goes at once.
    if (!inFrame_) FlushDestroyQueue();
}

void Runtime::FlushDestroyQueue() {
    // Destroying may queue more; take the queue in rounds.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        // Swapping leaves destroyQueue_ empty for requests made while this batch is destroyed.
        batch.swap(destroyQueue_);
        for (auto& ref : batch) DestroyImmediate(ref.get());
    }
}

// Components are disabled, then given OnDestroy, then the children follow, and only after that is
// this object marked dead. OnDestroy therefore still sees its own object and sibling components
// alive. Setting destroying_ first stops re-entry through DestroyNow.
void Runtime::TearDown(GameObject* go) {
    go->destroying_ = true;
    for (auto& c : go->components_) NotifyDisabled(c.get());
    for (auto& c : go->components_) {
        c->destroying_ = true;
        // Catches routines that NotifyDisabled left: those started by OnDisable, or owned by a
        // component that was not enabled.
        routines_.StopAllOf(c.get());
        if (c->awoken_ && c.get() != go->transform_) c->OnDestroy();
        if (c->registryIndex_ >= 0) {
            // Nulled, not erased, so other components keep their indices and a running ForEachLive
            // pass keeps its place.
            components_[static_cast<std::size_t>(c->registryIndex_)] = nullptr;
            c->registryIndex_ = -1;
            ++freeSlots_;
        }
    }
    for (auto& child : go->children_) TearDown(child.get());
    for (auto& c : go->components_) c->MarkDead();
    go->MarkDead();
}

void Runtime::DestroyNow(GameObject* go) {
    if (go->destroying_) return;
    // Disable the whole subtree first, then destroy it, as a scene unload does.
    const bool wasActive = go->activeInHierarchy_;
    go->UpdateActiveInHierarchy(false);
    if (wasActive) OnDeactivated(go);
    TearDown(go);
    // Looked up after the callbacks, which may have changed the list. Only the top object moves to
    // graveyard_; its descendants stay owned through children_ and go with it.
    auto& siblings = go->parent_ != nullptr ? go->parent_->children_ : go->scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [go](const auto& o) { return o.get() == go; });
    if (it != siblings.end()) {
        graveyard_.push_back(std::move(*it));
        siblings.erase(it);
    }
}

// Same steps as TearDown for a single component, whose object lives on.
void Runtime::DestroyNow(Component* c) {
    if (c->destroying_) return;
    GameObject* go = c->gameObject_;
    if (c == go->transform_) {
        Log::Error("A transform cannot be destroyed; destroy its object {} instead", go->name());
        return;
    }
    NotifyDisabled(c);
    c->destroying_ = true;
    routines_.StopAllOf(c);
    if (c->awoken_) c->OnDestroy();
    if (c->registryIndex_ >= 0) {
        components_[static_cast<std::size_t>(c->registryIndex_)] = nullptr;
        c->registryIndex_ = -1;
        ++freeSlots_;
    }
    c->MarkDead();
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        graveyard_.push_back(std::move(*it));
        list.erase(it);
    }
}

// ---- scenes ------------------------------------------------------------------------

void Runtime::RegisterScene(std::string name, std::function<void()> builder) {
    // Registering a name again replaces its earlier builder.
    sceneBuilders_[std::move(name)] = std::move(builder);
}

void Runtime::LoadScene(std::string_view name) {
    // DoLoadScene uses the builder without a check of its own, so unknown names must stop here.
    if (!sceneBuilders_.contains(name)) {
        Log::Error("No scene named {} is registered", name);
        return;
    }
    if (inFrame_) {
        // A later call in the same frame overwrites this, so only the last scene asked for is
        // loaded.
        pendingScene_ = std::string(name);
    } else {
        DoLoadScene(std::string(name));
    }
}

// The SceneLoad hooks run while the old objects still exist.
void Runtime::DoLoadScene(const std::string& name) {
    RunHooks(FramePhase::SceneLoad);
    std::vector<GameObject*> roots;
    for (auto& r : activeScene_->roots_) roots.push_back(r.get());
    for (GameObject* r : roots) DestroyNow(r);
    graveyard_.clear();
    activeScene_ = std::make_unique<Scene>(name);
    // Stays open until the function returns, so what the builder creates wakes only once the whole
    // scene is built.
    AwakeBatch batch;
    sceneBuilders_.find(name)->second();
}

// The active scene wins when both hold the path.
GameObject* Runtime::Find(std::string_view path) const {
    if (GameObject* go = activeScene_->Find(path)) return go;
    return keptScene_->Find(path);
}

}  // namespace Engine
