#include "engine/backends/presenter.h"

#include "engine/drawing/camera.h"
#include "engine/objects/runtime.h"
#include "engine/widgets/input.h"

namespace Engine {

Presenter::Presenter(Runtime& runtime, std::unique_ptr<Video> video)
    : runtime_(runtime), video_(std::move(video)), drawsEveryFrame_(!video_->headless()) {
    inputHook_ = runtime_.AddHook(FramePhase::Input, [this] { PumpInput(); });
    drawHook_ = runtime_.AddHook(FramePhase::Draw, [this] { DrawFrame(); });
}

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
    if (!drawsEveryFrame_ && framesDrawn_ > 0 && screenshots_.empty()) return;
    ++framesDrawn_;
    renderer_.Build(list_);
    const Camera* camera = Camera::main();
    video_->Draw(list_, camera != nullptr ? camera->backgroundColor : Color::Black());
    if (!screenshots_.empty()) {
        // Taken first: a callback may ask for the next frame's picture.
        std::vector<Screenshot> shots = std::move(screenshots_);
        screenshots_.clear();
        screenshotWritten_ = true;
        for (Screenshot& shot : shots) {
            const bool written = video_->SaveScreenshot(shot.file);
            screenshotWritten_ = screenshotWritten_ && written;
            if (shot.done) shot.done(written);
        }
    }
    video_->Present();
}

}  // namespace Engine
