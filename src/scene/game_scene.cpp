/*
 * Hands the runtime a build function under the scene's name; that function creates the camera, the
 * world root and the canvas, then passes them in one shared context to the screen builders in
 * turn.
 */
#include "scene/game_scene.h"

#include "engine/drawing/camera.h"
#include "engine/drawing/graphic.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"
#include "scene/scene_builders.h"

using namespace Engine;

void GameScene::Register() { Runtime::instance()->RegisterScene(kName, Build); }

void GameScene::Build() {
    // Lives for this call alone: builders may copy its pointers but must not keep a reference to
    // it.
    GameSceneContext ctx;
    GameObject* camera = GameObject::Create("Main Camera");
    ctx.camera = camera->AddComponent<Camera>();
    ctx.world = GameObject::Create("World")->transform();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->rectTransform()->Stretch();
    ctx.canvas = canvas->transform();

    // Creation order matters: each builder's components wake in the order built.
    for (const SceneBuilder& build : SceneBuilders()) build(ctx);
}
