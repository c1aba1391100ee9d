#pragma once

#include <cstdint>
#include <vector>

#include "wav_codec.h"

// A small synthesiser: voices are added into a mono buffer at a start time, each with its
// envelope; filters and a room run over whole buffers. All randomness comes from seeds.
namespace Assetgen::Synth {

// Attack (linear), then exponential decay with time constant `decay` (0: hold), cut at `length`.
struct Envelope {
    float attack = 0.002f;
    float decay = 0.2f;
    float length = 1.0f;
    float release = 0.01f;  // linear fade at the end of `length`
    float At(float t) const;
};

Sound Silence(float seconds, int rate = 44100);

// A sine sweeping exponentially from f0 to f1 over the envelope length.
void Tone(Sound& s, float start, float f0, float f1, float amp, const Envelope& env);
// A brighter tone: sine plus a few harmonics with the given rolloff (0 = pure sine).
void RichTone(Sound& s, float start, float freq, float amp, const Envelope& env, float rolloff, float vibrato = 0.0f);
// Saw-like tone through a low-pass filter that opens from cutoff0 to cutoff1.
void Brass(Sound& s, float start, float freq, float amp, const Envelope& env, float cutoff0, float cutoff1);
// Noise through a band between low and high cut-offs (0 = open), sweeping to low1/high1.
void Noise(Sound& s, float start, float amp, const Envelope& env, float low, float high, uint32_t seed,
           float low1 = -1.0f, float high1 = -1.0f);
// Struck metal: decaying partials at inharmonic ratios of f0.
struct Partial {
    float ratio;
    float amp;
    float decay;
};
void Strike(Sound& s, float start, float f0, float amp, const std::vector<Partial>& partials, float length);
// Plucked string (Karplus-Strong).
void Pluck(Sound& s, float start, float freq, float amp, float length, float brightness, uint32_t seed);

// Frequency of a note: semitones from A4 (440 Hz).
float Note(int semitonesFromA4);

// A little room: a few feedback combs and all-passes mixed under the dry sound.
void Room(Sound& s, float mix, float size);
// Scales so that the loudest sample has magnitude `peak`.
void Normalize(Sound& s, float peak);
// Ramps the first and last samples so that no clip starts or ends with a click.
void FadeEdges(Sound& s, float in = 0.0005f, float out = 0.01f);
// Folds everything past `length` seconds back onto the start, for seamless loops.
void WrapTail(Sound& s, float length);

}  // namespace Assetgen::Synth
