/*
 * Turns the live scene into pixel frames and measures boxes of them. Objects are located in canvas
 * units, with y up, and Clamped converts these to picture pixels once the callers have flipped y.
 * To find what one object contributes, FrameGrabber draws the scene with and without it and
 * compares the two frames. Nothing here steps the runtime, so both frames show the same moment.
 */
#include "scene_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "engine/drawing/draw_list.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/transform.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace ScenePicture {

namespace {

constexpr float kCanvasHeight = 1920.0f;
// A change of 0.1 in one channel alone does not count, but 0.1 in two channels sums to 0.2 and
// does. Alpha is ignored.
constexpr float kClearDifference = 0.15f;  // summed over red, green and blue

bool Differs(Color p, Color q) {
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > kClearDifference;
}

// Takes canvas units with y already running down and halves them: 1080 becomes 540. The limits
// include kWidth and kHeight themselves because right and bottom edges are excluded. A box wholly
// off the picture collapses to an empty one.
PixelBox Clamped(float left, float top, float right, float bottom) {
    auto px = [](float x) { return std::clamp(static_cast<int>(x / 2.0f), 0, kWidth); };
    auto py = [](float y) { return std::clamp(static_cast<int>(y / 2.0f), 0, kHeight); };
    return {px(left), py(top), px(right), py(bottom)};
}

}  // namespace

PixelBox PixelBox::Top(float share) const {
    return {x0, y0, x1, y0 + static_cast<int>(static_cast<float>(height()) * share)};
}

PixelBox PixelBox::Bottom(float share) const {
    return {x0, y1 - static_cast<int>(static_cast<float>(height()) * share), x1, y1};
}

// An object without a RectTransform gives an empty box. Only two opposite corners are transformed;
// taking the smaller and larger of each coordinate keeps the box upright when a negative scale
// swaps them.
PixelBox BoxOf(const GameObject& go) {
    const RectTransform* rect = go.rectTransform();
    if (rect == nullptr) return {};
    const Rect r = rect->rect();
    const Vector3 a = rect->TransformPoint({r.x, r.y, 0.0f});
    const Vector3 b = rect->TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    // Canvas units from the lower left; the picture's rows run down.
    return Clamped(std::min(a.x, b.x), kCanvasHeight - std::max(a.y, b.y), std::max(a.x, b.x),
                   kCanvasHeight - std::min(a.y, b.y));
}

// Uses the object's position, not its rectangle, so any object with a transform will do. A size of
// 200 x 100 round (540, 960) gives columns 220 to 320 and rows 455 to 505.
PixelBox Around(const GameObject& go, int canvasWidth, int canvasHeight) {
    const Vector3 centre = go.transform()->position();
    const float x = centre.x;
    const float y = kCanvasHeight - centre.y;
    const float w = static_cast<float>(canvasWidth) / 2.0f;
    const float h = static_cast<float>(canvasHeight) / 2.0f;
    return Clamped(x - w, y - h, x + w, y + h);
}

// Frames are stored row by row, kWidth pixels to a row. The coordinates are not checked, so they
// must lie inside the picture.
Color At(const Frame& frame, int x, int y) {
    return frame[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
}

float Brightness(const Frame& frame, PixelBox box) {
    double sum = 0.0;
    int count = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const Color c = At(frame, x, y);
            sum += (c.r + c.g + c.b) / 3.0;
            ++count;
        }
    }
    // An empty box reads as 0, the same as a black one.
    return count == 0 ? 0.0f : static_cast<float>(sum / count);
}

double ChangedShare(const Frame& a, const Frame& b, PixelBox box) {
    int changed = 0;
    int all = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            if (Differs(At(a, x, y), At(b, x, y))) ++changed;
            ++all;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(changed) / all;
}

PixelBox ChangedBox(const Frame& a, const Frame& b) {
    // Starts inside out, so the first differing pixel sets all four edges: a lone one at (10, 20)
    // gives 10, 20, 11, 21. If none differs the box stays inside out and is returned as the zero
    // box.
    PixelBox box{kWidth, kHeight, 0, 0};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!Differs(At(a, x, y), At(b, x, y))) continue;
            box.x0 = std::min(box.x0, x);
            box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x + 1);
            box.y1 = std::max(box.y1, y + 1);
        }
    }
    return box.empty() ? PixelBox{} : box;
}

Color Median(const Frame& frame, PixelBox box) {
    std::vector<float> r;
    std::vector<float> g;
    std::vector<float> b;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const Color p = At(frame, x, y);
            r.push_back(p.r);
            g.push_back(p.g);
            b.push_back(p.b);
        }
    }
    // Only the middle element is put in place, without a full sort; for an even count it is the
    // upper of the two middle values. The channels are taken separately, so the result may be a
    // colour that no single pixel has.
    auto mid = [](std::vector<float>& v) {
        if (v.empty()) return 0.0f;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {mid(r), mid(g), mid(b), 1.0f};
}

FrameGrabber::FrameGrabber() : video_(Video::Create({.headless = true, .width = kWidth, .height = kHeight})) {}

Frame FrameGrabber::Draw() {
    // Without a video the frame still has its full size, so At stays in range; tests should look
    // at ok() first.
    if (!video_) return Frame(static_cast<std::size_t>(kWidth) * kHeight);
    DrawList list;
    SceneRenderer().Build(list);
    video_->Draw(list, Color::Black());
    Frame pixels = video_->ReadFrame();
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight) << "the video read a frame of another size";
    // A wrong size has been reported by now; resizing lets the measures index the frame all the
    // same.
    pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
    return pixels;
}

// The active flag is put back as it was, so an object that was already hidden stays hidden and
// yields an empty box. The last frame drawn is the one without go: call Draw again before Keep to
// save the full scene.
PixelBox FrameGrabber::Drawn(GameObject& go) {
    const Frame with = Draw();
    const bool wasActive = go.activeSelf();
    go.SetActive(false);
    const Frame without = Draw();
    go.SetActive(wasActive);
    return ChangedBox(with, without);
}

// The shown frame must come from the scene as it stands, since anything else that changed inside
// the box since then would count too.
double FrameGrabber::Coverage(GameObject& go, const Frame& shown) {
    const bool wasActive = go.activeSelf();
    go.SetActive(false);
    const Frame hidden = Draw();
    go.SetActive(wasActive);
    return ChangedShare(shown, hidden, BoxOf(go));
}

bool FrameGrabber::Keep(const std::filesystem::path& folder, std::string_view name) {
    if (!video_) return false;
    const std::filesystem::path file = folder / (std::string(name) + ".png");
    if (!video_->SaveScreenshot(file)) return false;
    // The extra copy is made only when the variable is set and not empty. That folder is not
    // created here, so a missing one makes Keep return false although the first file was written.
    if (const char* keep = std::getenv("FERROWIN_KEEP_SCREENSHOTS"); keep != nullptr && *keep != '\0') {
        std::error_code error;
        std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) return false;
    }
    return true;
}

}  // namespace ScenePicture
