#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Brannoc::Assist {

// A development guard against loops that never end: a loop calls Run once per pass
// (through INFINITE_LOOP_DETECTOR_RUN, which fills in the position), and the pass that
// makes the count of consecutive calls from one position exceed DetectionThreshold
// throws, which breaks the loop. A call from any other position starts the count anew.
// Main thread only: the count is one for the whole program.
class InfiniteLoopDetector {
public:
    static constexpr std::int32_t DetectionThreshold = 100000;

    // The position of the last counted call, as "file:line, member()".
    static std::string prevPoint;
    static std::int32_t detectionCount;

    // Thrown by the call that exceeds the threshold; what() is the message.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // mn, fp and ln are the calling member's name, its source file and line. The call
    // that takes the count past the threshold logs and throws Error; the position stays
    // the last one counted, so every further call from it throws too. Not for use inside
    // an Engine::Task, which may not throw.
    static void Run(std::string_view mn = "", std::string_view fp = "", int ln = 0);

    // The key a position is counted under: "{0}:{1}, {2}()" with fp, ln and mn.
    static std::string Key(std::string_view mn, std::string_view fp, int ln);
};

}  // namespace Brannoc::Assist

// Counts a pass of the enclosing loop from this line (only a macro sees its caller's position).
#define INFINITE_LOOP_DETECTOR_RUN() ::Brannoc::Assist::InfiniteLoopDetector::Run(__func__, __FILE__, __LINE__)
