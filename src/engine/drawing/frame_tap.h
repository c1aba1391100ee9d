#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

// One drawn frame as the video output holds it: RGBA bytes, rows from the top.
struct FramePixels {
    const std::uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes from one row to the next
};

// Where a reader of the drawn frames (the clip recorder) plugs into the presenter without
// knowing it: the presenter asks each frame whether the reader wants it, then draws that
// frame even headless and hands over its pixels before presenting. One reader at a time.
class FrameTap {
public:
    struct Reader {
        std::function<bool()> wantsFrame;
        std::function<void(const FramePixels&)> read;
    };
    static void Set(Reader reader) { reader_ = std::move(reader); }
    static void Clear() { reader_ = {}; }
    static bool WantsFrame() { return reader_.wantsFrame && reader_.read && reader_.wantsFrame(); }
    static void Deliver(const FramePixels& frame) {
        if (reader_.read) reader_.read(frame);
    }

private:
    static inline Reader reader_;
};

}  // namespace Engine
