#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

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

    // Writes this frame (or, asked between frames, the next one) to a PNG file; done, if
    // given, hears at the frame's drawing whether the file was written. Several requests
    // for one frame write several files.
    void RequestScreenshot(std::filesystem::path file, std::function<void(bool written)> done = {});
    // Whether every screenshot of the last frame that wrote any was written.
    bool screenshotWritten() const { return screenshotWritten_; }

    // Headless, nobody sees a frame unless it is written out: the presenter then draws only
    // the first frame and the frames a screenshot needs. A window draws every frame.
    // Anything that reads the drawn frame (drawList(), the video's pixels) on other frames
    // sets this.
    void set_drawsEveryFrame(bool value) { drawsEveryFrame_ = value; }
    bool drawsEveryFrame() const { return drawsEveryFrame_; }
    // Frames drawn since the presenter was made.
    int framesDrawn() const { return framesDrawn_; }

private:
    void PumpInput();
    void DrawFrame();
    // Hands the frame just drawn to the frame tap's reader.
    void ReadForTap();

    Runtime& runtime_;
    std::unique_ptr<Video> video_;
    EventSystem events_;
    SceneRenderer renderer_;
    DrawList list_;
    std::vector<std::uint8_t> tapPixels_;
    struct Screenshot {
        std::filesystem::path file;
        std::function<void(bool)> done;
    };
    std::vector<Screenshot> screenshots_;
    bool screenshotWritten_ = false;
    bool drawsEveryFrame_ = true;
    int framesDrawn_ = 0;
    int inputHook_ = 0;
    int drawHook_ = 0;
};

}  // namespace Engine
