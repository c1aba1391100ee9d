#pragma once

#include <functional>

#include "base/math.h"
#include "engine/objects/game_object.h"
#include "scene/game_scene.h"

namespace Engine {
class Transform;
}  // namespace Engine

namespace Brannoc::Reflection::UI {
class UnderTabCategoryButton;
}  // namespace Brannoc::Reflection::UI

// Small scenes for the tests of one view of the game: the view as the scene builds it, on a
// canvas of its own, with only the parts of the game scene it needs round it.
namespace ViewScene {

using ViewBuilder = void (*)(GameSceneContext& ctx, Engine::Transform* view);

// A canvas over the screen as ctx.canvas, with the game's sounds under it when asked.
void BuildCanvas(GameSceneContext& ctx, bool withSounds);
// A holder of a tab panel's size where the tab panels sit (100 units below the middle).
Engine::GameObject* BuildHolder(GameSceneContext& ctx, const char* name, Engine::Vector2 size);
// An object stretched over parent.
Engine::GameObject* BuildStretched(const char* name, Engine::Transform* parent);

// The scene of a view inside the ascension panel's tab group, as the ascension tab gives it
// one: the sounds, the dialogs, and a holder "Ascension" (960 x 1380) of two views under
// "Views" — the default "AscensionView" and the view named view built by build — with a
// button each under "Buttons": "AscensionButton" and the one named button, which gets the
// component addButton adds.
void BuildAscensionTabScene(
    const char* view, ViewBuilder build, const char* button,
    const std::function<Brannoc::Reflection::UI::UnderTabCategoryButton*(Engine::GameObject&)>& addButton);

template <class TabButton>
void BuildAscensionTabScene(const char* view, ViewBuilder build, const char* button) {
    BuildAscensionTabScene(view, build, button, [](Engine::GameObject& go) { return go.AddComponent<TabButton>(); });
}

}  // namespace ViewScene
