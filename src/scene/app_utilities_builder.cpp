#include "assist/advanced_scene_manager.h"
#include "assist/do_not_sleep_mode_script.h"
#include "assist/quit_application.h"
#include "assist/target_frame_rate_manager.h"
#include "assist/target_frame_rate_setter.h"
#include "core/saves/save_manager.h"
#include "engine/objects/game_object.h"
#include "scene/scene_builders.h"

using namespace Engine;

// Right after the sound: the frame rate the volume fades count by is set before any
// component that fades wakes. The loop detector and the encoder are static and need no
// object.
void BuildAppUtilities(GameSceneContext& /*ctx*/) {
    GameObject* utilities = GameObject::Create("AppUtilities");
    utilities->AddComponent<Brannoc::Assist::TargetFrameRateSetter>();
    utilities->AddComponent<Brannoc::Assist::TargetFrameRateManager>();
    utilities->AddComponent<Brannoc::Assist::DoNotSleepModeScript>();

    // Kept across scene loads; a reloaded scene's copy removes itself when it wakes.
    if (Brannoc::Assist::AdvancedSceneManager::instance == nullptr) {
        GameObject::Create("AdvancedSceneManager")->AddComponent<Brannoc::Assist::AdvancedSceneManager>();
    }

    // Leaving the game waits for the save writer, so the last save is on the disk when
    // the window closes (the helpers cannot see the save store themselves).
    Brannoc::Assist::QuitApplication::beforeQuit = [] { SaveManager::Flush(); };
}
