#pragma once

#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Brannoc::Reflection::UI::Tutorial {
class CursorEndpoint;
}  // namespace Brannoc::Reflection::UI::Tutorial

// Tutorial targets a screen's builder places before the tab bar's builder has made the
// tutorial manager: at the first frame they join the manager's groups (each target under
// every group it names, once), and a group already playing, resumed over a scene reload,
// is evaluated again so that they take part. Sits on an object that is active from the
// start, so that it starts with the scene.
class LateTutorialTargets : public Engine::Component {
public:
    std::vector<Engine::Ref<Brannoc::Reflection::UI::Tutorial::CursorEndpoint>> targets;

protected:
    void Start() override;
};
