/*
 * Ties a video back end to the runtime's frame through two hooks: one pumps events in the Input
 * phase, the other builds the draw list, draws it and presents it in the Draw phase. Screenshots
 * and the frame tap read the picture between drawing and presenting. A headless back end skips
 * frames that nobody asked to see.
 */
#include "engine/backends/presenter.h"

#include <SDL.h>

#include "base/log.h"
#include "engine/drawing/camera.h"
#include "engine/drawing/frame_tap.h"
#include "engine/objects/runtime.h"
#include "engine/widgets/input.h"

namespace Engine {

// Members initialise in declaration order, so video_ has to be declared before drawsEveryFrame_,
// which reads it; the parameter is already moved from by then.
Presenter::Presenter(Runtime& runtime, std::unique_ptr<Video> video)
    : runtime_(runtime), video_(std::move(video)), drawsEveryFrame_(!video_->headless()) {
    inputHook_ = runtime_.AddHook(FramePhase::Input, [this] { PumpInput(); });
    drawHook_ = runtime_.AddHook(FramePhase::Draw, [this] { DrawFrame(); });
}

// Both hooks capture this, so they must go before the object does, and the runtime must outlive
// it.
Presenter::~Presenter() {
    runtime_.RemoveHook(inputHook_);
    runtime_.RemoveHook(drawHook_);
}

void Presenter::PumpInput() {
    Input::BeginFrame();
    if (!video_->PumpEvents(&events_)) runtime_.RequestQuit();
}

void Presenter::RequestScreenshot(std::filesystem::path file, std::function<void(bool written)> done) {
    screenshots_.push_back({std::move(file), std::move(done)});
}

void Presenter::DrawFrame() {
    // The first frame is always drawn: start-up is measured to it, and it loads what drawing needs.
    const bool tapped = FrameTap::WantsFrame();
    if (!drawsEveryFrame_ && framesDrawn_ > 0 && screenshots_.empty() && !tapped) return;
    ++framesDrawn_;
    renderer_.Build(list_);
    const Camera* camera = Camera::main();
    video_->Draw(list_, camera != nullptr ? camera->backgroundColor : Color::Black());
    if (!screenshots_.empty()) {
        // Taken first: a callback may ask for the next frame's picture.
        std::vector<Screenshot> shots = std::move(screenshots_);
        // A moved-from vector has no guaranteed content; clearing it makes sure that only requests
        // made by the callbacks below remain for the next frame.
        screenshots_.clear();
        screenshotWritten_ = true;
        for (Screenshot& shot : shots) {
            const bool written = video_->SaveScreenshot(shot.file);
            // One failure marks the whole batch: true, false, true ends as false.
            screenshotWritten_ = screenshotWritten_ && written;
            if (shot.done) shot.done(written);
        }
    }
    if (tapped) ReadForTap();
    video_->Present();
}

void Presenter::ReadForTap() {
    SDL_Renderer* renderer = video_->renderer();
    if (renderer == nullptr) return;
    const Vector2 size = video_->outputSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w <= 0 || h <= 0) return;
    // Kept between frames: a recording reads many frames of one size and allocates once.
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    if (tapPixels_.size() != bytes) tapPixels_.assign(bytes, 0);
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    // The read should cover the whole output, not just the viewport left by drawing. The old
    // viewport is restored before the result is checked, so a failed read leaves it intact too.
    SDL_RenderSetViewport(renderer, nullptr);
    const int read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, tapPixels_.data(), w * 4);
    SDL_RenderSetViewport(renderer, &viewport);
    if (read != 0) {
        Log::Error("Cannot read the frame for the recorder: {}", SDL_GetError());
        return;
    }
    FrameTap::Deliver({tapPixels_.data(), w, h, w * 4});
}

}  // namespace Engine
