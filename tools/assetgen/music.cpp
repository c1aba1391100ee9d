// Music "Sounds/BGM/Main": a gentle 24 s loop for the forge, 48000 Hz mono. Pad chords,
// a plucked arpeggio, a flute-like tune, soft bass and percussion, and an anvil ting at the
// start of every other bar. Rendered with a tail that is folded back onto the start, so
// the end runs into the beginning without a seam.
#include <vector>

#include "asset_catalog.h"
#include "catalog.h"
#include "synth.h"

namespace Assetgen {

namespace {

using namespace Synth;

constexpr int kRate = 48000;  // the mixer's own rate: no resampling at start-up
constexpr float kBeat = 60.0f / 80.0f;
constexpr int kBars = 8;
constexpr float kLoop = kBeat * 4.0f * kBars;

struct Chord {
    int root;  // bass note, semitones from A4
    int tones[3];
};

// D, A, Bm, G, D, A, G, A: the last bar leans back into the first.
const Chord kChords[kBars] = {{-31, {-7, -3, 0}}, {-36, {-12, -8, -5}}, {-34, {-10, -7, -3}},  {-38, {-14, -10, -7}},
                              {-31, {-7, -3, 0}}, {-36, {-12, -8, -5}}, {-38, {-14, -10, -7}}, {-36, {-12, -8, -5}}};

struct MelodyNote {
    float beat;
    float length;
    int note;
};

const std::vector<MelodyNote> kMelody = {
    {0, 1.5f, 9},     {1.5f, 0.5f, 7},  {2, 1, 5},         {3, 1, 0},   {4, 1, 4},      {5, 1, 7},        {6, 1.5f, 12},
    {7.5f, 0.5f, 10}, {8, 2, 9},        {10, 1, 5},        {11, 1, 9},  {12, 1.5f, 10}, {13.5f, 0.5f, 9}, {14, 2, 7},
    {16, 1.5f, 12},   {17.5f, 0.5f, 9}, {18, 1, 5},        {19, 1, 9},  {20, 1, 7},     {21, 1, 4},       {22, 1, 7},
    {23, 1, 12},      {24, 1.5f, 14},   {25.5f, 0.5f, 12}, {26, 1, 10}, {27, 1, 2},     {28, 2, 4},       {30, 1, 7},
};

Sound MainTheme() {
    Sound s = Silence(kLoop + 4.0f, kRate);
    const std::vector<Partial> ting = {{1.0f, 1.0f, 0.5f}, {2.76f, 0.4f, 0.25f}, {5.4f, 0.2f, 0.12f}};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kChords[bar];
        float t0 = static_cast<float>(bar) * 4.0f * kBeat;
        // Pad: the chord swelling in and ringing a little past the bar.
        for (int tone : c.tones)
            RichTone(s, t0, Note(tone), 0.07f, {0.6f, 0.0f, 4.0f * kBeat + 0.9f, 0.9f}, 0.35f, 0.002f);
        // Bass on beats one and three.
        for (int b = 0; b < 4; b += 2) {
            RichTone(s, t0 + static_cast<float>(b) * kBeat, Note(c.root), 0.22f, {0.02f, 0.5f, 1.4f, 0.2f}, 0.2f);
        }
        // Plucked arpeggio in eighths.
        const int pattern[8] = {0, 2, 1, 2, 3, 2, 1, 2};
        for (int e = 0; e < 8; ++e) {
            int step = pattern[e];
            int note = step == 3 ? c.tones[0] + 12 : c.tones[step] + 12;
            Pluck(s, t0 + static_cast<float>(e) * kBeat * 0.5f, Note(note), 0.18f, 1.2f, 0.45f,
                  static_cast<uint32_t>(bar * 8 + e + 1));
        }
        // Soft kick, shaker on the off-beats, anvil ting every other bar.
        for (int b = 0; b < 4; b += 2)
            Tone(s, t0 + static_cast<float>(b) * kBeat, 95.0f, 45.0f, 0.22f, {0.002f, 0.08f, 0.3f, 0.05f});
        for (int e = 1; e < 8; e += 2) {
            Noise(s, t0 + static_cast<float>(e) * kBeat * 0.5f, 0.05f, {0.004f, 0.03f, 0.12f, 0.02f}, 5000.0f, 0.0f,
                  static_cast<uint32_t>(500 + bar * 8 + e));
        }
        if (bar % 2 == 0) Strike(s, t0, 1760.0f, 0.06f, ting, 1.5f);
    }
    for (const MelodyNote& m : kMelody) {
        float len = m.length * kBeat;
        RichTone(s, m.beat * kBeat, Note(m.note), 0.16f, {0.05f, 0.0f, len + 0.15f, 0.25f}, 0.15f, 0.006f);
    }
    Room(s, 0.3f, 1.1f);
    WrapTail(s, kLoop);
    Normalize(s, 0.7f);
    return s;
}

}  // namespace

void AddMusic(std::vector<AssetJob>& jobs) {
    AssetJob job;
    job.path = AssetCatalog::kMusicMain;
    job.sound = MainTheme;
    jobs.push_back(std::move(job));
}

}  // namespace Assetgen
