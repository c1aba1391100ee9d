/*
 * Builds a clip whose sample buffer matches its stated length exactly, and picks the decoder by
 * file extension.
 */
#include "engine/audio/audio_clip.h"

#include <cctype>
#include <cmath>

#include "engine/audio/audio_decoder.h"
#include "engine/audio/audio_mixer.h"

namespace Engine {

// Members initialise in declaration order, so length_ must stay declared before frames_, which is
// computed from it. A negative length counts as 0. Missing samples are filled with silence and
// surplus ones cut; an empty buffer stays empty.
AudioClip::AudioClip(std::string name, std::vector<float> samples, double lengthSeconds)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      length_(lengthSeconds > 0.0 ? lengthSeconds : 0.0),
      frames_(std::llround(length_ * AudioMixer::kSampleRate)) {
    // Decoders and resamplers may be a frame off; the stated length is what counts.
    if (!samples_.empty()) samples_.resize(static_cast<std::size_t>(frames_) * AudioMixer::kChannels, 0.0f);
}

int AudioClip::frequency() const { return AudioMixer::kSampleRate; }

int AudioClip::channels() const { return AudioMixer::kChannels; }

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The cast to unsigned char matters: tolower is undefined for negative char values.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".ogg") return AudioDecoder::LoadOgg(file);
    return AudioDecoder::LoadWav(file);
}

}  // namespace Engine
