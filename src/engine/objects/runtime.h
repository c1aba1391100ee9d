#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/object.h"
#include "engine/time/clock.h"
#include "engine/time/main_thread_queue.h"
#include "engine/time/routine.h"

namespace Engine {

class Component;
class GameObject;
class Scene;

// Points in the frame where the presentation and platform layers hook in.
enum class FramePhase {
    Input,      // after the main-thread queue is drained, before fixed steps
    FixedStep,  // after each round of FixedUpdate (physics bodies)
    Tweens,     // after routines: the tween manager
    Animation,  // after tweens: animators and particles
    Draw,       // after LateUpdate
    SceneLoad,  // before a scene load replaces the active scene
};

// The engine's heart: owns the scenes, the component registry, the routines and the
// clock, and runs frames in this order: main-thread jobs and input; FixedUpdate
// for each fixed step due; Start for new components, then Update; routines; tweens;
// animation hooks; LateUpdate; drawing; the end-of-frame destroy queue; a pending scene load.
// Exactly one runtime exists at a time.
class Runtime {
public:
    explicit Runtime(std::unique_ptr<Clock> clock);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* instance() { return instance_; }

    void Frame();
    void RunFrames(int count);

    Clock& clock() { return *clock_; }
    RoutineScheduler& routines() { return routines_; }
    // Shared so that worker threads can post even while the runtime shuts down.
    const std::shared_ptr<MainThreadQueue>& mainThread() const { return mainThread_; }

    // Frames per second the real loop aims at; 0 or less runs unthrottled.
    void set_targetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Scenes are built by registered functions, by name.
    void RegisterScene(std::string name, std::function<void()> builder);
    // Replaces the active scene; objects kept with DontDestroyOnLoad survive. During a
    // frame the load happens at the end of it; outside a frame at once.
    void LoadScene(std::string_view name);
    Scene* activeScene() const { return activeScene_.get(); }
    Scene* dontDestroyScene() const { return keptScene_.get(); }
    // Finds an object by path in the active scene, then among the kept objects.
    GameObject* Find(std::string_view path) const;

    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);

    // While a batch is open, new components wait for their Awake and OnEnable until the
    // outermost batch closes, so a builder can wire fields before the components wake up.
    class AwakeBatch {
    public:
        AwakeBatch();
        ~AwakeBatch();
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;
    };

    std::size_t componentCount() const { return components_.size() - freeSlots_; }

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend void Destroy(class Object*);
    friend void DestroyImmediate(class Object*);

    // Lifecycle plumbing used by objects and components.
    void Wake(Component* c);
    void NotifyEnabled(Component* c);
    void NotifyDisabled(Component* c);
    void OnActivated(GameObject* go);
    void OnDeactivated(GameObject* go);
    void RegisterNew(Component* c);
    void QueueDestroy(Object* o);
    void DestroyNow(GameObject* go);
    void DestroyNow(Component* c);
    void TearDown(GameObject* go);
    void RunStarts();
    template <class F>
    void ForEachLive(F&& f);
    void RunHooks(FramePhase phase);
    void FlushDestroyQueue();
    void DoLoadScene(const std::string& name);
    void CloseAwakeBatch();

    static inline Runtime* instance_ = nullptr;

    std::unique_ptr<Clock> clock_;
    std::shared_ptr<MainThreadQueue> mainThread_;
    RoutineScheduler routines_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> keptScene_;
    std::map<std::string, std::function<void()>, std::less<>> sceneBuilders_;
    std::string pendingScene_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    int targetFrameRate_ = 60;
    double lastFrameTime_ = 0.0;
    double fixedAccumulator_ = 0.0;

    std::vector<Component*> components_;  // awoken and alive, in wake order; null slots are compacted
    std::size_t freeSlots_ = 0;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> awakeQueue_;
    int awakeBatchDepth_ = 0;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<std::unique_ptr<Object>> graveyard_;  // destroyed objects, freed at the end of the frame

    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
};

}  // namespace Engine
