#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "base/math.h"
#include "engine/backends/video.h"

namespace Engine {
class GameObject;
}  // namespace Engine

// What picture tests look at: the scene drawn headless at phone size (540 x 960 pixels,
// half the 1080 x 1920 canvas), boxes of it in pixels, and measures of what a box shows.
namespace ScenePicture {

inline constexpr int kWidth = 540;
inline constexpr int kHeight = 960;

using Frame = std::vector<Engine::Color>;

// A box of the picture in pixels, y down, right and bottom edges excluded.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    // The upper or lower share of the box.
    PixelBox Top(float share) const;
    PixelBox Bottom(float share) const;
};

// A UI object's rectangle, clamped to the picture.
PixelBox BoxOf(const Engine::GameObject& go);
// A box of a size in canvas units round a UI object's centre.
PixelBox Around(const Engine::GameObject& go, int canvasWidth, int canvasHeight);

Engine::Color At(const Frame& frame, int x, int y);
// The mean of the box's red, green and blue.
float Brightness(const Frame& frame, PixelBox box);
// The share of the box's pixels that differ clearly between two frames.
double ChangedShare(const Frame& a, const Frame& b, PixelBox box);
// The box round every pixel that differs clearly; empty when none does.
PixelBox ChangedBox(const Frame& a, const Frame& b);
// The colour most of a box shows: each channel's median, so that a label on it does not count.
Engine::Color Median(const Frame& frame, PixelBox box);

// A headless video of the picture's size and the frames drawn with it.
class FrameGrabber {
public:
    FrameGrabber();
    bool ok() const { return video_ != nullptr; }
    // The scene as it is now.
    Frame Draw();
    // What go adds to the picture: the box of the pixels that change when it is hidden.
    PixelBox Drawn(Engine::GameObject& go);
    // The share of go's own box that changes when it is hidden.
    double Coverage(Engine::GameObject& go, const Frame& shown);
    // Writes the last frame as name.png into folder, and into the folder named by
    // FERROWIN_KEEP_SCREENSHOTS when that is set, for a person to look at.
    bool Keep(const std::filesystem::path& folder, std::string_view name);

private:
    std::unique_ptr<Engine::Video> video_;
};

}  // namespace ScenePicture
