#include "engine/backends/presenter.h"

#include "engine/drawing/camera.h"
#include "engine/objects/runtime.h"
#include "engine/widgets/input.h"

namespace Engine {

Presenter::Presenter(Runtime& runtime, std::unique_ptr<Video> video) : runtime_(runtime), video_(std::move(video)) {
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

void Presenter::DrawFrame() {
    renderer_.Build(list_);
    const Camera* camera = Camera::main();
    video_->Draw(list_, camera != nullptr ? camera->backgroundColor : Color::Black());
    if (!screenshot_.empty()) {
        screenshotWritten_ = video_->SaveScreenshot(screenshot_);
        screenshot_.clear();
    }
    video_->Present();
}

}  // namespace Engine
