#include "assist/infinite_loop_detector.h"

#include <limits>

#include "base/log.h"

namespace Brannoc::Assist {

std::string InfiniteLoopDetector::prevPoint;
std::int32_t InfiniteLoopDetector::detectionCount = 0;

std::string InfiniteLoopDetector::Key(std::string_view mn, std::string_view fp, int ln) {
    return fmt::format("{0}:{1}, {2}()", fp, ln, mn);
}

void InfiniteLoopDetector::Run(std::string_view mn, std::string_view fp, int ln) {
    std::string key = Key(mn, fp, ln);
    if (key == prevPoint) {
        // A loop caught and left running keeps calling: the count stops at the top
        // instead of wrapping round to a small number that would let it through.
        if (detectionCount < std::numeric_limits<std::int32_t>::max()) ++detectionCount;
    } else {
        detectionCount = 0;
    }
    if (detectionCount > DetectionThreshold) {
        std::string message = "Infinite Loop Detected: \n" + key + "\n\n";
        Engine::Log::Error("{}", message);
        throw Error(message);
    }
    prevPoint = std::move(key);
}

}  // namespace Brannoc::Assist
