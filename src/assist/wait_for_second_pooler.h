#pragma once

#include <unordered_map>

#include "engine/time/routine.h"

namespace Brannoc::Assist {

// One shared wait per duration for every routine that waits and resumes:
//   co_await WaitForSecondPooler::GetWaitForRealSeconds(0.5f);
// A descriptor is created once per distinct duration for the whole run and serves any
// number of routines at once.
class WaitForSecondPooler {
public:
    // Created at first use and never released.
    static WaitForSecondPooler* instance;

    // A wait of second seconds of game time (runs at the time scale).
    static const Engine::WaitForSeconds& GetWaitForSeconds(float second);
    // A wait of second real seconds, unaffected by the time scale. At time scale 1 it lasts
    // exactly as long as GetWaitForSeconds(second).
    static const Engine::WaitForSecondsRealtime& GetWaitForRealSeconds(float second);

    std::unordered_map<float, Engine::WaitForSeconds> pooled;
    std::unordered_map<float, Engine::WaitForSecondsRealtime> pooledRealtime;

private:
    static WaitForSecondPooler& Instance();
};

}  // namespace Brannoc::Assist
