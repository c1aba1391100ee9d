#pragma once

#include <string>
#include <string_view>

#include "engine/objects/component.h"

namespace Kestrun::Assist {

// The single music player behind the scene's BGMPlayers: cross-fades from the current
// music to the one asked for and never restarts a piece that is already playing. Music
// is a looping source of the sound manager in the group "BGM". One instance, kept across
// scene changes.
class BGMManager : public Engine::Component {
public:
    static constexpr const char* kGroup = "BGM";
    static constexpr float kFadeSeconds = 0.5f;

    static BGMManager* instance;

    // The clip already asked for only fades to the new volume; another clip fades the
    // music out over 0.5 s, releases it and fades the new one in from time seconds. A
    // clip never played before decodes on a worker thread meanwhile; if it is not ready
    // when due, it starts once ready, as many seconds past time as it is late (game
    // clock, unscaled), so that the loop stays in time.
    void PlayBGM(std::string_view clipPath, float time, float volume = 1.0f);

    bool isInit = false;       // set once the first music has been started
    std::string prevClipPath;  // the clip path last asked for
    Engine::RoutineHandle bgmTransitionHandle;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::Routine BGMTransitionRoutine(std::string clipPath, float time);

    // What the running transition fades in to; a repeated request during the transition
    // changes it instead of swelling the music that is on its way out.
    float transitionVolume_ = 1.0f;
};

}  // namespace Kestrun::Assist
