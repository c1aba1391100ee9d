#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

// A finished recording: its own copy of the frames (RGBA, rows from the top, one frame
// after another), so nothing the recorder does later can touch what an export reads.
struct RecordedClip {
    int width = 0;
    int height = 0;
    int framesPerSecond = 10;
    std::vector<std::uint8_t> rgba;
    // Set by ReleaseClip; a released clip is not shown again.
    bool released = false;

    int frameCount() const {
        const std::size_t frame = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        return frame == 0 ? 0 : static_cast<int>(rgba.size() / frame);
    }
    const std::uint8_t* frame(int index) const {
        return rgba.data() +
               static_cast<std::size_t>(index) * static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

// How a GIF export ends: the written file, or none and why.
struct GifExportResult {
    std::optional<std::filesystem::path> path;
    std::string error;
};

// The platform's recorder of the game view and its GIF export. Phones record the camera
// with the platform's facility; the desktop reads the frames the presenter draws.
class ClipRecorder {
public:
    virtual ~ClipRecorder() = default;
    virtual bool IsRecording() const = 0;
    virtual void StartRecording() = 0;
    // The frames since the start, or none when nothing was recording or no frame came.
    virtual std::shared_ptr<RecordedClip> StopRecording() = 0;
    virtual void ReleaseClip(const std::shared_ptr<RecordedClip>& clip) = 0;
    // Writes clip as fileName + ".gif" in the persistent data folder on a worker thread;
    // progress (0 to 1) and completed are heard on the main thread. False, and nothing
    // heard, when an export is already running.
    virtual bool ExportGif(std::shared_ptr<const RecordedClip> clip, std::string fileName, int loopCount, int quality,
                           std::function<void(float)> progress, std::function<void(GifExportResult)> completed) = 0;
    virtual bool IsExporting() const = 0;
};

struct ClipRecorderSettings {
    int framesPerSecond = 10;
    int width = 270;
    int height = 480;
    // The ring holds the last this many seconds of a recording.
    int seconds = 4;
};

// The desktop recorder: frames handed over by whoever draws (the scene wires it to the
// presenter's frame tap) are scaled into a ring allocated once at creation, at a fixed rate
// by real time and only while recording; the export runs giflib on a worker thread.
class DesktopClipRecorder : public ClipRecorder {
public:
    explicit DesktopClipRecorder(ClipRecorderSettings settings = {});
    ~DesktopClipRecorder() override;
    DesktopClipRecorder(const DesktopClipRecorder&) = delete;
    DesktopClipRecorder& operator=(const DesktopClipRecorder&) = delete;

    bool IsRecording() const override { return recording_; }
    void StartRecording() override;
    std::shared_ptr<RecordedClip> StopRecording() override;
    void ReleaseClip(const std::shared_ptr<RecordedClip>& clip) override;
    bool ExportGif(std::shared_ptr<const RecordedClip> clip, std::string fileName, int loopCount, int quality,
                   std::function<void(float)> progress, std::function<void(GifExportResult)> completed) override;
    bool IsExporting() const override { return exporting_; }

    // Whether a frame drawn at realTime (seconds) is due: recording, and a frame interval
    // after the last one taken.
    bool WantsFrame(double realTime) const;
    // Scales one drawn frame (RGBA, any size) into the next slot of the ring. No allocation.
    void PushFrame(const std::uint8_t* rgba, int width, int height, int pitch, double realTime);
    // Waits for a running export's worker (tests and shutdown).
    void WaitForExport();

    const ClipRecorderSettings& settings() const { return settings_; }
    int capacity() const { return capacity_; }
    int framesHeld() const { return count_; }

private:
    ClipRecorderSettings settings_;
    int capacity_ = 0;
    std::vector<std::uint8_t> ring_;
    std::vector<std::ptrdiff_t> columns_;  // byte offsets of the two source pixels of each column
    int columnsFor_ = -1;                  // the source width columns_ was worked out for
    int next_ = 0;
    int count_ = 0;
    bool recording_ = false;
    double lastFrameTime_ = 0.0;
    std::atomic<bool> exporting_{false};
    std::thread worker_;
};

// Writes clip as an animated GIF89a with the NETSCAPE2.0 loop extension (loopCount 0 repeats
// for ever); quality 1 to 100 sets the colour table size. progress hears 0 to 1 after each
// frame, on the calling thread. False with the reason in error when it cannot be written.
bool WriteGif(const RecordedClip& clip, const std::filesystem::path& file, int loopCount, int quality,
              const std::function<void(float)>& progress, std::string* error);

}  // namespace Engine
