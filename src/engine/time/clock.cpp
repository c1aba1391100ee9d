#include "engine/time/clock.h"

#include <thread>

namespace Engine {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double RealClock::NextFrame(double frameInterval) {
    double now = Now();
    if (frameInterval > 0.0) {
        const double due = lastFrame_ + frameInterval;
        if (now < due) {
            std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
            now = Now();
        }
        // After a long hitch, restart the cadence instead of racing to catch up.
        lastFrame_ = (now - due > frameInterval) ? now : due;
    } else {
        lastFrame_ = now;
    }
    return now;
}

}  // namespace Engine
