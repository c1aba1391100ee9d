#pragma once

namespace Engine {
class Transform;
class Camera;
}  // namespace Engine

// What every screen builder of the game scene shares: the world root under the camera
// and the UI canvas. Builders add their objects and wire the fields a scene editor would.
struct GameSceneContext {
    Engine::Camera* camera = nullptr;
    Engine::Transform* world = nullptr;   // world objects (weapon, blacksmith, hearts)
    Engine::Transform* canvas = nullptr;  // the UI canvas (1080 x 1920)
};

namespace GameScene {
inline constexpr const char* kName = "Game";
// Registers the game scene with the runtime. Its builder creates the objects in the
// order the components expect (the durability manager before the save store).
void Register();
// Creates the scene's objects in the active scene (what a scene load runs; tests hand it
// to their GameHost).
void Build();
}  // namespace GameScene
