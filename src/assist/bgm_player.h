#pragma once

#include <string>

#include "assist/priority_list.h"
#include "engine/objects/component.h"

namespace Kestrun::MainScene {

// Names the music of its part of the scene. While enabled it is a candidate; among all
// enabled candidates the one with the highest priority plays (the later enabled among
// equals), through the BGMManager.
class BGMPlayer : public Engine::Component {
public:
    double priority = 0.0;
    std::string clipPath;
    float startTime = 0.0f;  // seconds into the clip
    float volume = 1.0f;     // the music's game volume while this player is chosen

    // The enabled players, ascending priority.
    static Brannoc::Assist::PriorityList<BGMPlayer*> bgmPlayerList;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayBGM();
};

}  // namespace Kestrun::MainScene
