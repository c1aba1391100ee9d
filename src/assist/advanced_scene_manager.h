#pragma once

#include <string>
#include <string_view>

#include "engine/objects/component.h"

namespace Brannoc::Assist {

// Loads scenes for the game and says while one is being loaded, so that components torn
// down by the load can tell it from being switched off during play (a tab group keeps its
// open tab only across a load). One instance, kept across scene changes: a second one
// destroys its object at creation.
class AdvancedSceneManager : public Engine::Component {
public:
    static AdvancedSceneManager* instance;

    // From LoadScene until the named scene has finished loading.
    bool isLoadingScene = false;

    // Replaces the active scene with the one registered as sceneName. Outside a frame the
    // load is done when this returns; during a frame it happens at the end of the frame and
    // isLoadingScene stays set until the next frame begins. An unknown name loads nothing
    // (the runtime logs it) and the flag is cleared by the next frame all the same.
    void LoadScene(std::string_view sceneName);

    // The name of the active scene; "" without a runtime.
    static std::string GetActiveSceneName();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int sceneLoadHook_ = 0;
    int loadsStarted_ = 0;  // scene loads the runtime has begun since this woke
};

}  // namespace Brannoc::Assist
