#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/math.h"
#include "engine/drawing/draw_list.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

class EventSystem;

struct VideoSettings {
    bool headless = false;
    // Window size in screen points, or the headless image size in pixels.
    int width = 540;
    int height = 960;
    std::string title = "Ferrowin";
    bool vsync = true;
};

// Where frames go: an SDL window with the accelerated renderer (software as a fallback),
// or, headless, a software renderer drawing into an image in memory. Both draw the same
// draw list onto the 1080 x 1920 reference canvas, scaled to fit and letterboxed.
class Video {
public:
    // Null (and an error logged) when no window or renderer can be made.
    static std::unique_ptr<Video> Create(const VideoSettings& settings);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    bool headless() const { return window_ == nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    // Output size in pixels (larger than the window on high-density screens).
    Vector2 outputSize() const;

    // Draws a frame into the back buffer, over the clear colour; the letterbox bars stay black.
    void Draw(const DrawList& list, Color clear);
    void Present();
    // Writes the frame last drawn (call before Present) as a PNG.
    bool SaveScreenshot(const std::filesystem::path& file);
    // The colour of an output pixel of the frame last drawn.
    Color ReadPixel(int x, int y);
    // Every pixel of the frame drawn last, row by row from the top (empty if it cannot be read):
    // one read for a test that looks at many pixels.
    std::vector<Color> ReadFrame();

    // Feeds window events to Input and the event system. False once the window is closed.
    bool PumpEvents(EventSystem* events);

private:
    Video() = default;
    SDL_Surface* CaptureFrame();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // headless image
    SDL_Texture* white_ = nullptr;   // 1 x 1 white, for plain rectangles
    bool ownsVideoSubsystem_ = false;
    bool textInputOn_ = false;  // SDL's text input, following Input::textInputWanted()
    // The software renderer cuts each rectangle's position and size to whole pixels apart,
    // which opens one-pixel seams between the pieces of a sliced panel at most scales.
    bool snapToPixels_ = false;
};

}  // namespace Engine
