// One frame of a scene with 300 sprites and 50 texts: the update alone, the building of
// the draw list, and the headless software drawing at 540 x 960, each apart, with heap
// allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/backends/video.h"
#include "engine/drawing/camera.h"
#include "engine/drawing/image.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/drawing/texture.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/runtime.h"
#include "engine/objects/transform.h"
#include "engine/text/text.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

using namespace Engine;

namespace {

// Shifts its object a little every frame, so the update has changed transforms to deal with
// instead of a still scene.
class Bob : public Component {
public:
    float phase = 0.0f;

protected:
    void Update() override {
        phase += Time::deltaTime();
        Vector3 p = transform()->localPosition();
        // The cast drops the whole part of phase, leaving a fraction from 0 up to 1; less 0.5, the
        // step runs from -0.005 to just under 0.005. At phase 1.25 it is 0.01 * (0.25 - 0.5) =
        // -0.0025. Steps over a full second roughly cancel, so a sprite stays near its place in
        // the grid. The cast truncates toward zero, so this relies on phase not being negative.
        p.y += 0.01f * (phase - static_cast<float>(static_cast<int>(phase)) - 0.5f);
        transform()->set_localPosition(p);
    }
};

std::shared_ptr<Sprite> MakeSprite(int size, std::uint32_t rgba) {
    // One colour for every pixel. The product is taken in int before the cast, which is ample for
    // the 64 used here (4096 pixels).
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size), rgba);
    return std::make_shared<Sprite>(Texture::FromRgba(size, size, pixels.data(), "bench"), "bench");
}

// 150 world sprites, 150 UI images (the forging screen mixes both) and 50 texts, ten of
// which change every frame the way counters do.
struct BenchScene {
    // Declared first, so the runtime exists before the constructor body creates objects and is
    // destroyed after the other members.
    Runtime runtime{std::make_unique<SteppedClock>()};
    std::shared_ptr<Sprite> sprite = MakeSprite(64, 0xFF3080E0u);

    BenchScene() {
        GameObject::Create("Camera")->AddComponent<Camera>();
        for (int i = 0; i < 150; ++i) {
            GameObject* go = GameObject::Create("Sprite");
            const int row = i / 15;  // a grid of 15 columns
            // Ten rows of 15, centred on the origin: x runs from -4.2 to 14 * 0.6 - 4.2 = 4.2, and
            // y from -4.5 to 9 - 4.5 = 4.5.
            go->transform()->set_localPosition(
                {static_cast<float>(i % 15) * 0.6f - 4.2f, static_cast<float>(row) - 4.5f, 0});
            go->AddComponent<SpriteRenderer>()->set_sprite(sprite);
            // Staggered starts, 0 to 14.9, keep the sprites from all moving in step.
            go->AddComponent<Bob>()->phase = static_cast<float>(i) * 0.1f;
        }
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->rectTransform()->Stretch();
        for (int i = 0; i < 150; ++i) {
            GameObject* go = GameObject::CreateUI("Icon", canvas->transform());
            const int row = i / 15;
            // The same 15 columns, spaced by the icon size of 64 so that neighbours touch without
            // overlapping: x from 60 to 956, y from 60 to 636.
            go->rectTransform()->Place({0, 0}, {0.5f, 0.5f},
                                       {60.0f + static_cast<float>(i % 15) * 64, 60.0f + static_cast<float>(row) * 64},
                                       {64, 64});
            go->AddComponent<Image>()->set_sprite(sprite);
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* go = GameObject::CreateUI("Label", canvas->transform());
            const int row = i / 5;
            // Five columns and ten rows hung from the top left corner, hence the negative y: the
            // last row sits at -20 - 9 * 60 = -560.
            go->rectTransform()->Place({0, 1}, {0, 1},
                                       {20.0f + static_cast<float>(i % 5) * 210, -20.0f - static_cast<float>(row) * 60},
                                       {200, 56});
            auto* text = go->AddComponent<Text>();
            text->set_fontSize(32);
            text->set_text("Label " + std::to_string(i));
            if (i < 10) counters.push_back(text);
        }
        // Runs the first frames here, so a case that takes its allocation count after building the
        // scene leaves out set-up work.
        runtime.RunFrames(5);
    }

    // Counters show a new amount only now and then; most frames leave their text alone.
    void TickCounters(int frame) {
        if (frame % 30 != 0) return;
        for (Text* t : counters) t->set_text(std::to_string(frame));
    }
    std::vector<Text*> counters;
};

// Call it right after the timed loop, because everything allocated since before is charged to the
// frames. The max avoids dividing by zero when no iteration ran.
void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchAlloc::Count() - before) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// No renderer or video is made here, so the time is that of the runtime's frame alone.
void BM_Update(benchmark::State& state) {
    BenchScene scene;
    const std::uint64_t before = BenchAlloc::Count();
    for (auto _ : state) scene.runtime.Frame();
    ReportAllocations(state, before);
}
BENCHMARK(BM_Update);

void BM_BuildDrawList(benchmark::State& state) {
    BenchScene scene;
    SceneRenderer renderer;
    DrawList list;
    // A first build before the counts are read keeps one-time work, such as growing the list, out
    // of the results. The loop then reuses the same renderer and list.
    renderer.Build(list);
    const std::uint64_t rastersBefore = Text::rasterizationCount();
    const std::uint64_t before = BenchAlloc::Count();
    // The runtime does not advance in this loop, so each build sees the same unchanged scene.
    for (auto _ : state) {
        renderer.Build(list);
        benchmark::DoNotOptimize(list.size());
    }
    ReportAllocations(state, before);
    // A total for the whole loop, unlike allocs_per_frame, which is divided by the iterations.
    state.counters["text_rasters"] = static_cast<double>(Text::rasterizationCount() - rastersBefore);
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_BuildDrawList);

// The list is built once and drawn again and again, so neither updating nor building enters the
// time.
void BM_HeadlessDraw540x960(benchmark::State& state) {
    BenchScene scene;
    auto video = Video::Create({.headless = true, .width = 540, .height = 960});
    SceneRenderer renderer;
    DrawList list;
    renderer.Build(list);
    // Drawn once untimed, so that what the first draw sets up is not counted as a cost of each
    // frame.
    video->Draw(list, Color::Black());
    const std::uint64_t before = BenchAlloc::Count();
    for (auto _ : state) video->Draw(list, Color::Black());
    ReportAllocations(state, before);
}
BENCHMARK(BM_HeadlessDraw540x960)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
