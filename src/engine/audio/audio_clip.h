#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A sound decoded whole into the mixer's format (interleaved stereo floats at
// AudioMixer::kSampleRate), loaded by path through Resources: "Sounds/SFX/pop" is
// Sounds/SFX/pop.wav or .ogg under an asset root. Clips are shared and never change
// once made, so the audio thread may read their samples while the game holds them.
class AudioClip {
public:
    // samples: interleaved stereo at the mixer's rate, or empty for a clip known only
    // by its length (an .ogg read while no device is open: nothing could hear it).
    AudioClip(std::string name, std::vector<float> samples, double lengthSeconds);

    // The file's name without folder and extension ("pop").
    const std::string& name() const { return name_; }
    // Length in seconds, as the file states it (frames / the file's own sample rate).
    float length() const { return static_cast<float>(length_); }
    double preciseLength() const { return length_; }
    // Sample rate and channel count of samples() (always the mixer's).
    int frequency() const;
    int channels() const;
    // Frames of the clip at frequency(): length() in mixer frames, rounded.
    std::int64_t frameCount() const { return frames_; }
    const std::vector<float>& samples() const { return samples_; }
    bool hasSamples() const { return !samples_.empty(); }

    // The Resources loader for .wav and .ogg files; null (reason logged) if unreadable
    // or beyond Resources::limits().
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);

private:
    std::string name_;
    std::vector<float> samples_;
    double length_;
    std::int64_t frames_;
};

}  // namespace Engine
