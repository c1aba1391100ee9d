#pragma once

#include <filesystem>
#include <memory>

#include "engine/backends/video.h"
#include "engine/drawing/draw_list.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/widgets/event_system.h"

namespace Engine {

class Runtime;

// Connects the runtime's frame to a video output: pumps window input at the start of
// each frame and draws the scene at the frame's drawing point.
class Presenter {
public:
    Presenter(Runtime& runtime, std::unique_ptr<Video> video);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    Video& video() { return *video_; }
    EventSystem& events() { return events_; }
    const DrawList& drawList() const { return list_; }

    // Writes the next drawn frame to a PNG file.
    void RequestScreenshot(std::filesystem::path file) { screenshot_ = std::move(file); }
    bool screenshotWritten() const { return screenshotWritten_; }

private:
    void PumpInput();
    void DrawFrame();

    Runtime& runtime_;
    std::unique_ptr<Video> video_;
    EventSystem events_;
    SceneRenderer renderer_;
    DrawList list_;
    std::filesystem::path screenshot_;
    bool screenshotWritten_ = false;
    int inputHook_ = 0;
    int drawHook_ = 0;
};

}  // namespace Engine
