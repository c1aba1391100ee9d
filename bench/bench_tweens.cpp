// The tween manager: 10,000 float tweens running through whole frames, with one owner for
// all of them or one owner each (every tween then checks a liveness flag of its own), and
// a steady churn of short transform tweens started and finished every frame. Reports time
// per tween per frame and heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/runtime.h"
#include "engine/objects/transform.h"
#include "engine/time/clock.h"
#include "engine/tweens/tween_manager.h"
#include "engine/tweens/tweens.h"

using namespace Engine;

namespace {

class Owner : public Component {};

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    const auto frames = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["allocs_per_frame"] = static_cast<double>(BenchAlloc::Count() - before) / frames;
}

// Wall time of the timed loop per tween per frame.
void ReportNanoseconds(benchmark::State& state, std::chrono::steady_clock::time_point start, int tweens) {
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    const auto frames = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["ns_per_tween"] = elapsed.count() / (frames * tweens);
}

void BM_FloatTweens(benchmark::State& state) {
    const int tweens = static_cast<int>(state.range(0));
    const int owners = static_cast<int>(state.range(1));
    Runtime runtime(std::make_unique<SteppedClock>());
    std::vector<Owner*> holders;
    holders.reserve(static_cast<std::size_t>(owners));
    // Inactive, so that the frame's component passes do not count here.
    for (int i = 0; i < owners; ++i) {
        GameObject* go = GameObject::Create("Owner");
        go->SetActive(false);
        holders.push_back(go->AddComponent<Owner>());
    }
    std::vector<float> values(static_cast<std::size_t>(tweens));
    const Ease eases[] = {Ease::Linear, Ease::OutQuad, Ease::InOutQuart, Ease::OutBack};
    for (int i = 0; i < tweens; ++i) {
        float* value = &values[static_cast<std::size_t>(i)];
        // Endless, with mixed lengths, so that loops turn over on most frames.
        DOFloat(holders[static_cast<std::size_t>(i % owners)], 0.0f, 1.0f, 0.25f + 0.01f * static_cast<float>(i % 100),
                [value](float v) { *value = v; })
            .SetEase(eases[i % 4])
            .SetLoops(-1, LoopType::Yoyo);
    }
    runtime.RunFrames(120);
    if (TweenManager::Current().activeCount() != tweens) state.SkipWithError("tweens ended early");
    const std::uint64_t before = BenchAlloc::Count();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) runtime.Frame();
    ReportAllocations(state, before);
    ReportNanoseconds(state, start, tweens);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FloatTweens)->ArgNames({"tweens", "owners"})->Args({10000, 1})->Args({10000, 10000});

// Every frame 100 one-frame moves end and 100 new ones start: the pool, the active list and
// the free list are warm, so starting a tween costs no allocation.
void BM_StartAndFinish(benchmark::State& state) {
    const int perFrame = static_cast<int>(state.range(0));
    Runtime runtime(std::make_unique<SteppedClock>());
    std::vector<Transform*> targets;
    targets.reserve(static_cast<std::size_t>(perFrame));
    for (int i = 0; i < perFrame; ++i) targets.push_back(GameObject::Create("Target")->transform());
    const auto startAll = [&] {
        for (Transform* t : targets) DOLocalMoveX(t, 1.0f, 1.0f / 60.0f).SetEase(Ease::OutQuart);
    };
    for (int i = 0; i < 10; ++i) {
        startAll();
        runtime.Frame();
    }
    const std::uint64_t before = BenchAlloc::Count();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        startAll();
        runtime.Frame();
    }
    ReportAllocations(state, before);
    ReportNanoseconds(state, start, perFrame);
}
BENCHMARK(BM_StartAndFinish)->ArgName("per_frame")->Arg(100);

}  // namespace

BENCHMARK_MAIN();
