#include "scene/scene_builders.h"
#include "scene/under_tab_layout.h"

using Brannoc::Reflection::UI::UnderTab;

UnderTab* BuildAscensionTab(GameSceneContext& /*ctx*/, Engine::Transform* tabs) {
    return UnderTabLayout::MakeUnderTab<UnderTab>(tabs, "AscensionTab", "TabAscension");
}
