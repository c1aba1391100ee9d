// One frame of the forging screen of a new player while 30 coins fly to the money
// counter and the floating text over the weapon fades: the update, the draw list and
// the headless drawing at 540 x 960, each apart, and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "alloc_counter.h"
#include "effects/effect_text.h"
#include "effects/gold_ui_text.h"
#include "engine/audio/audio_system.h"
#include "engine/backends/video.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/runtime.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/localization.h"
#include "engine/time/clock.h"
#include "platform/application.h"
#include "scene/game_scene.h"

using namespace Engine;

namespace {

struct ForgeScreen {
    std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "ferrowin-bench-forge";
    AudioSystem audio{{.noSound = true}};
    Runtime runtime{std::make_unique<SteppedClock>()};
    Transform* weapon = nullptr;
    EffectText* floating = nullptr;

    ForgeScreen() {
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Resources::SetRoots({FERROWIN_BENCH_ASSET_ROOT});
        Sprite::RegisterLoader();
        Localization::Load();
        GameScene::Register();
        runtime.LoadScene(GameScene::kName);
        runtime.RunFrames(120);
        weapon = runtime.Find("World/Weapon")->transform();
        if (GameObject* text = runtime.Find("Canvas/WeaponEffectText")) floating = text->GetComponent<EffectText>();
    }
    ~ForgeScreen() { std::filesystem::remove_all(dataDir); }

    // Starts a burst of 30 coins and a floating text, then lets every coin leave.
    void StartEffects() {
        GoldUIText::instance->AddMoney(weapon);
        if (floating != nullptr) floating->InitPercentText("85.4%", {0.4f, 1.0f, 0.4f, 1.0f});
        runtime.RunFrames(31);
    }
};

void Report(benchmark::State& state, std::uint64_t before, std::int64_t frames) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchAlloc::Count() - before) / static_cast<double>(frames > 0 ? frames : 1);
}

// Timed frames all have 30 coins in the air and the text fading: a burst launches one
// coin per frame for 30 frames and each flies 0.75 s, so frames 31 to 42 after the start
// are the steady state. Launching and landing (sounds, pooled objects) happen outside the
// timing and are reported per burst.
void BM_ForgeScreenUpdate(benchmark::State& state) {
    ForgeScreen screen;
    std::uint64_t steadyAllocations = 0;
    std::uint64_t burstAllocations = 0;
    std::int64_t bursts = 0;
    int inFlight = 12;
    for (auto _ : state) {
        if (inFlight == 12) {
            state.PauseTiming();
            const std::uint64_t start = BenchAlloc::Count();
            screen.runtime.RunFrames(60);  // the last burst lands
            screen.StartEffects();
            burstAllocations += BenchAlloc::Count() - start;
            ++bursts;
            inFlight = 0;
            state.ResumeTiming();
        }
        const std::uint64_t before = BenchAlloc::Count();
        screen.runtime.Frame();
        steadyAllocations += BenchAlloc::Count() - before;
        ++inFlight;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(steadyAllocations) / static_cast<double>(state.iterations());
    state.counters["allocs_per_burst"] = static_cast<double>(burstAllocations) / static_cast<double>(bursts);
}
BENCHMARK(BM_ForgeScreenUpdate);

void BM_ForgeScreenDrawList(benchmark::State& state) {
    ForgeScreen screen;
    screen.StartEffects();
    SceneRenderer renderer;
    DrawList list;
    renderer.Build(list);
    const std::uint64_t before = BenchAlloc::Count();
    for (auto _ : state) {
        renderer.Build(list);
        benchmark::DoNotOptimize(list.size());
    }
    Report(state, before, state.iterations());
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_ForgeScreenDrawList);

void BM_ForgeScreenHeadlessDraw(benchmark::State& state) {
    ForgeScreen screen;
    screen.StartEffects();
    auto video = Video::Create({.headless = true, .width = 540, .height = 960});
    SceneRenderer renderer;
    DrawList list;
    renderer.Build(list);
    video->Draw(list, Color::Black());
    const std::uint64_t before = BenchAlloc::Count();
    for (auto _ : state) video->Draw(list, Color::Black());
    Report(state, before, state.iterations());
}
BENCHMARK(BM_ForgeScreenHeadlessDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
