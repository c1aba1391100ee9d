#include "scene/demo_scene.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "platform/transform.h"

using namespace Engine;

std::string DemoForge::Summary() const {
    return fmt::format("{} strikes, {} successes after {} frames ({:.2f} s)", strikes, successes, Time::frameCount(),
                       Time::time());
}

void DemoForge::Start() { StartRoutine(StrikeLoop()); }

Routine DemoForge::StrikeLoop() {
    while (true) {
        co_await WaitForSeconds{strikeInterval};
        ++strikes;
        const bool success = Random::Range(0.0f, 100.0f) < 85.4f;
        if (success) ++successes;
        transform()->set_localScale(success ? Vector3{1.2f, 1.2f, 1.0f} : Vector3{0.9f, 0.9f, 1.0f});
        Log::Info("Strike {} at frame {}: {}", strikes, Time::frameCount(), success ? "success" : "failure");
    }
}

void DemoScene::Register() {
    Runtime::instance()->RegisterScene(kName, [] {
        GameObject* anvil = GameObject::Create("Anvil");
        GameObject* weapon = GameObject::Create("Weapon", anvil->transform());
        weapon->transform()->set_localPosition({0.0f, 1.0f, 0.0f});
        weapon->AddComponent<DemoForge>();
    });
}
