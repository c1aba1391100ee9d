#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Assetgen {

// Mono sound, samples -1 to 1.
struct Sound {
    int sampleRate = 44100;
    std::vector<float> samples;
};

// 16-bit PCM mono RIFF/WAVE; samples are clipped to -1..1 and rounded.
std::vector<uint8_t> EncodeWav(const Sound& sound);

// Reads 16-bit PCM mono or stereo WAVE files (stereo is averaged).
std::optional<Sound> DecodeWav(const std::vector<uint8_t>& bytes);

}  // namespace Assetgen
