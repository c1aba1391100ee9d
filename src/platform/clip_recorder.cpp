/*
 * Keeps the last seconds of drawn frames as scaled RGBA pictures in a fixed ring and turns a
 * finished recording into an animated GIF. Frames go from PushFrame into the ring, StopRecording
 * copies them out oldest first into a clip that owns its pixels, and ExportGif has WriteGif encode
 * that clip, on a worker thread when a runtime exists. The ring, its counters and the recording
 * flag have no lock, so the recording calls belong on one thread. Only exporting_ is shared with
 * the worker, which is why it is atomic, and one export runs at a time.
 */
#include "platform/clip_recorder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>
#include <utility>

#include "base/log.h"
#include "engine/objects/runtime.h"
#include "platform/application.h"

namespace Engine {

DesktopClipRecorder::DesktopClipRecorder(ClipRecorderSettings settings) : settings_(settings) {
    // The lower bound of 1 matters beyond sanity: WantsFrame divides by the frame rate, and the
    // ring arithmetic takes a remainder by capacity_, which is therefore at least 1.
    settings_.framesPerSecond = std::clamp(settings_.framesPerSecond, 1, 60);
    settings_.width = std::clamp(settings_.width, 1, 2048);
    settings_.height = std::clamp(settings_.height, 1, 2048);
    settings_.seconds = std::clamp(settings_.seconds, 1, 60);
    // With the default settings this is 10 * 4 = 40 slots of 270 * 480 * 4 = 518,400 bytes, a ring
    // of 20,736,000 bytes.
    capacity_ = settings_.framesPerSecond * settings_.seconds;
    // The only allocation of the recording: every frame after this lands in a slot of it.
    ring_.assign(static_cast<std::size_t>(capacity_) * static_cast<std::size_t>(settings_.width) *
                     static_cast<std::size_t>(settings_.height) * 4,
                 0);
}

// The worker uses this to clear exporting_, so it must end before the members go; destroying a
// thread that is still joinable would also terminate the program.
DesktopClipRecorder::~DesktopClipRecorder() { WaitForExport(); }

// A worker that has finished stays joinable until it is joined, so this also clears away an export
// that ended long ago. With no worker, or one already joined, it returns at once.
void DesktopClipRecorder::WaitForExport() {
    if (worker_.joinable()) worker_.join();
}

// Starting again while recording discards what was held. The old pixels stay in the ring, but
// count_ at 0 hides them until they are overwritten.
void DesktopClipRecorder::StartRecording() {
    recording_ = true;
    next_ = 0;
    count_ = 0;
    // Far enough in the past that the first frame is due whatever the clock reads: at time 0 the
    // difference is already 1.0e9 seconds.
    lastFrameTime_ = -1.0e9;
}

// At 10 fps the threshold is 0.0999 s. Six frames of 1/60 s add up to 0.1 only up to rounding;
// without the margin a sum just below it would wait for a seventh frame, about 0.117 s.
bool DesktopClipRecorder::WantsFrame(double realTime) const {
    // A hair under the interval, so that frames 1/60 s apart keep an exact 10 fps cadence.
    return recording_ && realTime - lastFrameTime_ >= 1.0 / settings_.framesPerSecond - 1.0e-4;
}

// Does not check the interval itself: the caller asks WantsFrame first, or frames come in faster
// than the clip will play them. A rejected frame changes neither the ring nor the time of the last
// one.
void DesktopClipRecorder::PushFrame(const std::uint8_t* rgba, int width, int height, int pitch, double realTime) {
    // pitch is the byte distance between source rows and may exceed width * 4 when rows are
    // padded; a negative one, for rows stored bottom-up, is refused too.
    if (!recording_ || rgba == nullptr || width <= 0 || height <= 0 || pitch < width * 4) return;
    lastFrameTime_ = realTime;
    const int w = settings_.width, h = settings_.height;
    std::uint8_t* out =
        ring_.data() + static_cast<std::size_t>(next_) * static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    // The source columns of each output column, worked out again only when the drawn
    // frame's width changes (a window resized), so a recording allocates nothing.
    if (columnsFor_ != width) {
        columnsFor_ = width;
        columns_.resize(static_cast<std::size_t>(w) * 2);
        for (int x = 0; x < w; ++x) {
            // Drawing 540 columns into 270, output column 10 reads source columns 20 and 21. The
            // product is taken in 64 bits so that a wide frame cannot overflow int.
            const int sx0 = static_cast<int>((static_cast<std::int64_t>(x) * width) / w);
            columns_[static_cast<std::size_t>(x) * 2] = static_cast<std::ptrdiff_t>(sx0) * 4;
            // Without the clamp the last column could read past the row's end: at equal widths of
            // 270, column 269 would pair with 270, so it pairs with itself instead.
            columns_[static_cast<std::size_t>(x) * 2 + 1] =
                static_cast<std::ptrdiff_t>(std::min(sx0 + 1, width - 1)) * 4;
        }
    }
    // Each output pixel averages the 2 x 2 source pixels at its place: enough to keep thin
    // lines of a half-size frame from flickering in and out.
    const std::ptrdiff_t* columns = columns_.data();
    // Row positions are worked out anew for each frame, so a change of height alone needs no
    // refresh of columns_.
    for (int y = 0; y < h; ++y) {
        const int sy0 = static_cast<int>((static_cast<std::int64_t>(y) * height) / h);
        const int sy1 = std::min(sy0 + 1, height - 1);
        const std::uint8_t* row0 = rgba + static_cast<std::ptrdiff_t>(sy0) * pitch;
        const std::uint8_t* row1 = rgba + static_cast<std::ptrdiff_t>(sy1) * pitch;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* a = row0 + columns[static_cast<std::ptrdiff_t>(x) * 2];
            const std::uint8_t* b = row0 + columns[static_cast<std::ptrdiff_t>(x) * 2 + 1];
            const std::uint8_t* c = row1 + columns[static_cast<std::ptrdiff_t>(x) * 2];
            const std::uint8_t* d = row1 + columns[static_cast<std::ptrdiff_t>(x) * 2 + 1];
            // Adding 2 before the shift rounds to nearest: 10 + 11 + 11 + 11 = 43 gives 45 >> 2 =
            // 11, where plain truncation would give 10.
            out[0] = static_cast<std::uint8_t>((a[0] + b[0] + c[0] + d[0] + 2) >> 2);
            out[1] = static_cast<std::uint8_t>((a[1] + b[1] + c[1] + d[1] + 2) >> 2);
            out[2] = static_cast<std::uint8_t>((a[2] + b[2] + c[2] + d[2] + 2) >> 2);
            out[3] = 255;
            out += 4;
        }
    }
    // Once count_ has reached capacity_, next_ points at the oldest frame, which the following
    // push replaces. StopRecording relies on this to find where the clip begins.
    next_ = (next_ + 1) % capacity_;
    count_ = std::min(count_ + 1, capacity_);
}

std::shared_ptr<RecordedClip> DesktopClipRecorder::StopRecording() {
    if (!recording_) return nullptr;
    recording_ = false;
    if (count_ == 0) return nullptr;
    auto clip = std::make_shared<RecordedClip>();
    clip->width = settings_.width;
    clip->height = settings_.height;
    clip->framesPerSecond = settings_.framesPerSecond;
    const std::size_t frameBytes =
        static_cast<std::size_t>(settings_.width) * static_cast<std::size_t>(settings_.height) * 4;
    clip->rgba.resize(frameBytes * static_cast<std::size_t>(count_));
    // Oldest first: once the ring has wrapped, the oldest frame is the one to be overwritten next.
    const int first = count_ < capacity_ ? 0 : next_;
    // With 40 slots and 45 frames pushed, next_ and first are 5: the copy takes slots 5 to 39,
    // then wraps at i = 35 to slots 0 to 4.
    for (int i = 0; i < count_; ++i) {
        const int slot = (first + i) % capacity_;
        std::memcpy(clip->rgba.data() + frameBytes * static_cast<std::size_t>(i),
                    ring_.data() + frameBytes * static_cast<std::size_t>(slot), frameBytes);
    }
    count_ = 0;
    next_ = 0;
    return clip;
}

// released is a plain bool, yet setting it during an export is no race, because WriteGif never
// reads it.
void DesktopClipRecorder::ReleaseClip(const std::shared_ptr<RecordedClip>& clip) {
    // The pixels stay with whoever still holds the clip (an export reading it); the flag
    // tells the rest that it is gone.
    if (clip) clip->released = true;
}

// False means that neither callback will be heard. True means only that the request was taken: a
// missing clip or a failed write still arrives through completed, as a result with an error and no
// path.
bool DesktopClipRecorder::ExportGif(std::shared_ptr<const RecordedClip> clip, std::string fileName, int loopCount,
                                    int quality, std::function<void(float)> progress,
                                    std::function<void(GifExportResult)> completed) {
    if (exporting_) {
        Log::Warning("A GIF export is already running; this one is dropped");
        return false;
    }
    // The last worker may have finished without being joined, and assigning a new thread over a
    // joinable one terminates the program. The wait is short, since that worker has already
    // cleared exporting_.
    WaitForExport();
    const std::filesystem::path file = Application::persistentDataPath() / (fileName + ".gif");
    Runtime* runtime = Runtime::instance();
    // On this path both callbacks run on the calling thread, before ExportGif returns.
    if (runtime == nullptr || !clip) {
        // No frame loop to come back to: the export runs here and now.
        GifExportResult result;
        if (!clip) {
            result.error = "no clip";
        } else if (WriteGif(*clip, file, loopCount, quality, progress, &result.error)) {
            result.path = file;
        }
        if (completed) completed(std::move(result));
        return true;
    }
    // Set before the thread starts; set afterwards, it could overwrite the false of a worker that
    // was already done and block every later export.
    exporting_ = true;
    // Held weakly so that an export does not keep the queue alive. If the queue is gone by then,
    // posted jobs are dropped and completed is not heard.
    std::weak_ptr<MainThreadQueue> queue = runtime->mainThread();
    worker_ = std::thread([this, queue, clip = std::move(clip), file, loopCount, quality,
                           progress = std::move(progress), completed = std::move(completed)]() mutable {
        auto post = [&queue](std::function<void()> job) {
            if (auto q = queue.lock()) q->Post(std::move(job));
        };
        GifExportResult result;
        // Each posted job carries its own copy of progress, since the worker and its captures may
        // be gone by the time the main thread runs the job.
        const std::function<void(float)> report = [&post, &progress](float p) {
            if (progress) post([progress, p] { progress(p); });
        };
        if (WriteGif(*clip, file, loopCount, quality, report, &result.error)) result.path = file;
        // Cleared before the completion is heard, on the worker: the recorder outlives its
        // worker (the destructor joins it), never the other way round.
        exporting_ = false;
        // As exporting_ is already false here, completed may itself start the next export.
        post([completed = std::move(completed), result = std::move(result)]() mutable {
            if (completed) completed(std::move(result));
        });
    });
    return true;
}

namespace {

// Bits of the colour table: quality 100 keeps 256 colours, lower qualities fewer.
int ColourBits(int quality) {
    // Quality 50 asks for 128 colours and gets 7 bits; 60 asks for 153, which rounds up to the
    // next power of two, 8 bits; 1 asks for 2 and gets 1 bit.
    const int colours = std::clamp(quality, 1, 100) * 256 / 100;
    int bits = 1;
    while (bits < 8 && (1 << bits) < colours) ++bits;
    return bits;
}

}  // namespace

// Encodes frame by frame: split into colour planes, quantise to a table of its own, then write
// control block, descriptor and rows. A failure after the file is opened closes and removes it, so
// no partial GIF is left under that name.
bool WriteGif(const RecordedClip& clip, const std::filesystem::path& file, int loopCount, int quality,
              const std::function<void(float)>& progress, std::string* error) {
    auto fail = [&](std::string why) {
        if (error != nullptr) *error = std::move(why);
        return false;
    };
    const int frames = clip.frameCount();
    // GIF stores widths and heights in 16 bits, hence the limit of 65535.
    if (frames <= 0 || clip.width <= 0 || clip.height <= 0 || clip.width > 65535 || clip.height > 65535) {
        return fail("the clip has no frames");
    }
    int code = 0;
    GifFileType* gif = EGifOpenFileName(file.string().c_str(), false, &code);
    if (gif == nullptr) return fail(std::string("cannot create the file: ") + GifErrorString(code));
    // The reason must be read before EGifCloseFile, which frees gif.
    auto abandon = [&](const char* what) {
        const std::string why = std::string(what) + ": " + GifErrorString(gif->Error);
        EGifCloseFile(gif, &code);
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return fail(why);
    };
    // Must come before the screen descriptor, because that call writes the version header; the
    // extensions used below belong to GIF89a.
    EGifSetGifVersion(gif, true);
    const int bits = ColourBits(quality);
    if (EGifPutScreenDesc(gif, clip.width, clip.height, bits, 0, nullptr) == GIF_ERROR) return abandon("screen");

    // NETSCAPE2.0: sub-block 1 holds the loop count, little-endian; 0 loops for ever.
    const unsigned loops = static_cast<unsigned>(std::clamp(loopCount, 0, 65535));
    // A count of 300 is stored as 44 then 1, since 300 = 1 * 256 + 44.
    GifByteType loop[3] = {1, static_cast<GifByteType>(loops & 0xFFU), static_cast<GifByteType>(loops >> 8U)};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 3, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR) {
        return abandon("loop extension");
    }

    const std::size_t pixels = static_cast<std::size_t>(clip.width) * static_cast<std::size_t>(clip.height);
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels), indices(pixels);
    std::vector<GifColorType> colours(256);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.UserInputFlag = false;
    // GIF delays are whole hundredths of a second: 10 fps gives 10, and 30 fps gives 3.33, rounded
    // to 3.
    control.DelayTime = static_cast<int>(std::lround(100.0 / std::max(1, clip.framesPerSecond)));
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4] = {};
    EGifGCBToExtension(&control, controlBytes);

    for (int f = 0; f < frames; ++f) {
        const std::uint8_t* src = clip.frame(f);
        for (std::size_t i = 0; i < pixels; ++i) {
            red[i] = src[i * 4];
            green[i] = src[i * 4 + 1];
            blue[i] = src[i * 4 + 2];
        }
        // Reset for each frame, because GifQuantizeBuffer writes back the number of colours it
        // used, which may be smaller.
        int mapSize = 1 << bits;
        if (GifQuantizeBuffer(static_cast<unsigned>(clip.width), static_cast<unsigned>(clip.height), &mapSize,
                              red.data(), green.data(), blue.data(), indices.data(), colours.data()) == GIF_ERROR) {
            return abandon("quantise");
        }
        // Made from the full 1 << bits entries and not from mapSize, since giflib accepts only a
        // power of two here.
        ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
        if (map == nullptr) return abandon("colour map");
        // The control block applies to the image that follows it, so it has to go first. The map
        // is freed below whether or not the writes succeed, as giflib keeps its own copy.
        const bool written = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, controlBytes) != GIF_ERROR &&
                             EGifPutImageDesc(gif, 0, 0, clip.width, clip.height, false, map) != GIF_ERROR;
        GifFreeMapObject(map);
        if (!written) return abandon("frame");
        for (int y = 0; y < clip.height; ++y) {
            if (EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(clip.width),
                            clip.width) == GIF_ERROR) {
                return abandon("pixels");
            }
        }
        if (progress) progress(static_cast<float>(f + 1) / static_cast<float>(frames));
    }
    // Closing writes the trailer, so an error can still show up here. It does not go through
    // abandon, which would close gif a second time.
    if (EGifCloseFile(gif, &code) == GIF_ERROR) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return fail(std::string("cannot finish the file: ") + GifErrorString(code));
    }
    return true;
}

}  // namespace Engine
