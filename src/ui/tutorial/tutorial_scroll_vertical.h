#pragma once

#include <set>
#include <string>
#include <vector>

#include "ui/tutorial/cursor_endpoint.h"

namespace Brannoc::Reflection::UI::Tutorial {

// A target on a scroll view: switched on, it scrolls to the position given for the group
// now playing. It shows no cursor and no overlay, but takes part in the contest for the
// highest order like any target.
class TutorialScrollVertical : public CursorEndpoint {
public:
    // One vertical position (0 = bottom, 1 = top) per entry of groupIds, in the same order.
    std::vector<float> verticalNormalizedPositions;

    void SetStatus(bool status) override;

private:
    // Groups already warned about, so that each evaluation does not repeat the line.
    std::set<std::string, std::less<>> warned_;
};

}  // namespace Brannoc::Reflection::UI::Tutorial
