// The clip recorder runs inside the frame while a forging attempt plays, so a captured
// frame must be cheap and must not allocate once the ring is warm: the capture of a drawn
// frame (540 x 960 headless, scaled into the 270 x 480 ring), the frame tap's whole path
// through a headless presenter, and the GIF export of a 3-second clip (30 frames), which
// runs on a worker thread in the game.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/backends/presenter.h"
#include "engine/backends/video.h"
#include "engine/drawing/frame_tap.h"
#include "engine/objects/runtime.h"
#include "engine/time/clock.h"
#include "platform/clip_recorder.h"

namespace {

std::vector<std::uint8_t> TestFrame(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 9));
    return rgba;
}

// One captured frame handed to the recorder: the scale into the ring.
void BM_CaptureFrame(benchmark::State& state) {
    Engine::DesktopClipRecorder recorder;
    const std::vector<std::uint8_t> frame = TestFrame(540, 960);
    recorder.StartRecording();
    double t = 0.0;
    // Warm: one lap of the ring.
    for (int i = 0; i < recorder.capacity(); ++i) recorder.PushFrame(frame.data(), 540, 960, 540 * 4, t += 0.1);
    const std::uint64_t before = BenchAlloc::Count();
    for (auto _ : state) {
        recorder.PushFrame(frame.data(), 540, 960, 540 * 4, t += 0.1);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(BenchAlloc::Count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CaptureFrame)->Unit(benchmark::kMicrosecond);

// A frame the recorder wants, read back from a headless presenter and captured: what a
// recorded frame adds to drawing it.
void BM_TappedFrame(benchmark::State& state) {
    auto clock = std::make_unique<Engine::SteppedClock>();
    Engine::Runtime runtime(std::move(clock));
    auto recorder = std::make_shared<Engine::DesktopClipRecorder>();
    Engine::Presenter presenter(runtime, Engine::Video::Create({.headless = true}));
    bool wanted = true;
    Engine::FrameTap::Set(
        {[&wanted] { return wanted; },
         [&recorder](const Engine::FramePixels& f) { recorder->PushFrame(f.rgba, f.width, f.height, f.pitch, 0.0); }});
    recorder->StartRecording();
    for (int i = 0; i < 2 * recorder->capacity(); ++i) runtime.Frame();
    const std::uint64_t before = BenchAlloc::Count();
    const int drawnBefore = presenter.framesDrawn();
    for (auto _ : state) runtime.Frame();
    state.counters["allocs/frame"] =
        static_cast<double>(BenchAlloc::Count() - before) / static_cast<double>(state.iterations());
    state.counters["drawn/iter"] =
        static_cast<double>(presenter.framesDrawn() - drawnBefore) / static_cast<double>(state.iterations());
    Engine::FrameTap::Clear();
}
BENCHMARK(BM_TappedFrame)->Unit(benchmark::kMicrosecond);

// The export of a 3-second clip at 10 frames a second, 270 x 480, quality 80.
void BM_ExportThreeSeconds(benchmark::State& state) {
    Engine::RecordedClip clip;
    clip.width = 270;
    clip.height = 480;
    for (int f = 0; f < 30; ++f) {
        std::vector<std::uint8_t> frame = TestFrame(270, 480);
        for (std::size_t i = 0; i < frame.size(); i += 4) frame[i] = static_cast<std::uint8_t>(frame[i] + f * 8);
        clip.rgba.insert(clip.rgba.end(), frame.begin(), frame.end());
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ferrowin-bench-clip.gif";
    for (auto _ : state) {
        std::string error;
        if (!Engine::WriteGif(clip, file, 0, 80, {}, &error)) state.SkipWithError(error.c_str());
    }
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file, ec));
    std::filesystem::remove(file, ec);
}
BENCHMARK(BM_ExportThreeSeconds)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
