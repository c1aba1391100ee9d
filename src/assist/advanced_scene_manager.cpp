#include "assist/advanced_scene_manager.h"

#include "base/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/runtime.h"
#include "engine/objects/scene.h"

namespace Brannoc::Assist {

AdvancedSceneManager* AdvancedSceneManager::instance = nullptr;

void AdvancedSceneManager::Awake() {
    if (instance != nullptr && instance != this) {
        Engine::DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
    if (Engine::Runtime* runtime = Engine::Runtime::instance()) {
        sceneLoadHook_ = runtime->AddHook(Engine::FramePhase::SceneLoad, [this] { ++loadsStarted_; });
    }
}

void AdvancedSceneManager::OnDestroy() {
    if (sceneLoadHook_ != 0) {
        if (Engine::Runtime* runtime = Engine::Runtime::instance()) runtime->RemoveHook(sceneLoadHook_);
        sceneLoadHook_ = 0;
    }
    if (instance == this) instance = nullptr;
}

void AdvancedSceneManager::LoadScene(std::string_view sceneName) {
    Engine::Runtime* runtime = Engine::Runtime::instance();
    if (runtime == nullptr) {
        Engine::Log::Warning("AdvancedSceneManager: no runtime to load scene {}", sceneName);
        return;
    }
    isLoadingScene = true;
    const int startedBefore = loadsStarted_;
    runtime->LoadScene(sceneName);
    if (loadsStarted_ != startedBefore) {
        // Loaded at once: the call came outside a frame.
        isLoadingScene = false;
        return;
    }
    // The load waits for the end of this frame, or was refused; either way it is over
    // when the next frame drains the main-thread queue. Without this a refused name would
    // leave the flag set for good, and every tab group would keep its tab forever.
    runtime->mainThread()->Post([self = Engine::Ref<AdvancedSceneManager>(this)] {
        if (AdvancedSceneManager* manager = self.get()) manager->isLoadingScene = false;
    });
}

std::string AdvancedSceneManager::GetActiveSceneName() {
    const Engine::Runtime* runtime = Engine::Runtime::instance();
    if (runtime == nullptr || runtime->activeScene() == nullptr) return {};
    return runtime->activeScene()->name();
}

}  // namespace Brannoc::Assist
