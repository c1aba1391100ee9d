#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/objects/game_object.h"
#include "engine/objects/runtime.h"
#include "engine/time/clock.h"
#include "support/temp_folder.h"

// Drives a scene headless for tests: a runtime on the stepped clock (frames of exactly
// 1/60 s, no sleeping), a seeded random engine, and a temporary data folder of its own
// that is removed afterwards.
class GameHost {
public:
    // build creates the scene's objects; it runs as a scene load, so components wake
    // after it has wired them.
    explicit GameHost(std::function<void()> build = {}, unsigned seed = 1);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    Engine::Runtime& runtime() { return *runtime_; }
    Engine::SteppedClock& clock() { return *clock_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    void Step(int frames = 1);
    // Steps whole frames until at least seconds of unscaled time have passed.
    void StepSeconds(double seconds);

    // The object at a path such as "Canvas/ForgeScreen/UpgradeButton"; fails the test if absent.
    Engine::GameObject* Find(std::string_view path);

    // Pointer events straight to the object's handlers, as a touch on it would send them.
    void PointerDown(std::string_view path);
    void PointerUp(std::string_view path);
    void PointerExit(std::string_view path);
    // Down, up and click, within one frame.
    void Press(std::string_view path);

private:
    TempFolder dataFolder_{"ferrowin-test"};  // first: it outlives the runtime
    std::filesystem::path dataDir_;
    Engine::SteppedClock* clock_;
    std::unique_ptr<Engine::Runtime> runtime_;
};
