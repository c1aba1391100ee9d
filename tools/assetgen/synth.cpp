/*
 * Adds synthesised voices to a mono buffer and then reshapes that buffer in place. Each voice
 * turns its start time and length into sample indices, loops over them and mixes in with +=, so
 * voices may overlap freely. Samples that would fall before the buffer are computed but not
 * stored, which keeps phase, filter and random state in step; those past its end are dropped, so
 * the buffer must be long enough before a voice is added. Room, Normalize, FadeEdges and WrapTail
 * work on whatever the buffer holds when called, so they belong after the voices they should
 * affect.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "prng.h"

namespace Assetgen::Synth {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Rounds to the nearest sample: 0.0005 s at 44100 Hz is 22.05, so 22.
int Index(const Sound& s, float t) { return static_cast<int>(std::lround(t * static_cast<float>(s.sampleRate))); }

// State-variable filter in its trapezoidal form: stable at every cut-off and damping.
struct Svf {
    float ic1 = 0.0f, ic2 = 0.0f;
    void Step(float x, float cutoff, float damping, int rate, float& lowOut, float& bandOut, float& highOut) {
        // The cap at 0.45 of the rate keeps tan() away from its pole at half the rate; at 44100 Hz
        // it lies at 19845 Hz.
        float g = std::tan(3.14159265f * std::min(cutoff, static_cast<float>(rate) * 0.45f) / static_cast<float>(rate));
        float a1 = 1.0f / (1.0f + g * (g + damping)), a2 = g * a1, a3 = g * a2;
        float v3 = x - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        // v1 and v2 both need the old states, so these are replaced after both are known.
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        lowOut = v2;
        bandOut = v1;
        highOut = x - damping * v1 - v2;
    }
};

}  // namespace

float Envelope::At(float t) const {
    if (t < 0.0f || t >= length) return 0.0f;
    float a = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    // The exponent stays 0 during the attack, so the decay starts from the full level; one time
    // constant later about 0.37 is left.
    float d = decay > 0.0f ? std::exp(-std::max(0.0f, t - attack) / decay) : 1.0f;
    float r = release > 0.0f ? std::min(1.0f, (length - t) / release) : 1.0f;
    return a * d * r;
}

Sound Silence(float seconds, int rate) {
    Sound s;
    s.sampleRate = rate;
    s.samples.assign(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f);
    return s;
}

void Tone(Sound& s, float start, float f0, float f1, float amp, const Envelope& env) {
    int i0 = Index(s, start), n = Index(s, env.length);
    float phase = 0.0f;
    float dt = 1.0f / static_cast<float>(s.sampleRate);
    for (int i = 0; i < n && i0 + i < static_cast<int>(s.samples.size()); ++i) {
        float t = static_cast<float>(i) * dt;
        // Both frequencies must be positive, as their ratio goes into pow(); 200 to 800 Hz passes
        // 400 Hz halfway.
        float f = f0 * std::pow(f1 / f0, t / env.length);
        // Summing the phase step by step keeps the sine continuous while its frequency moves.
        phase += kTwoPi * f * dt;
        if (i0 + i >= 0) s.samples[i0 + i] += amp * env.At(t) * std::sin(phase);
    }
}

void RichTone(Sound& s, float start, float freq, float amp, const Envelope& env, float rolloff, float vibrato) {
    int i0 = Index(s, start), n = Index(s, env.length);
    float dt = 1.0f / static_cast<float>(s.sampleRate);
    float phase = 0.0f;
    for (int i = 0; i < n && i0 + i < static_cast<int>(s.samples.size()); ++i) {
        float t = static_cast<float>(i) * dt;
        // Vibrato fades in so that short notes stay steady.
        float vib = 1.0f + vibrato * std::min(1.0f, t / 0.3f) * std::sin(kTwoPi * 5.2f * t);
        phase += kTwoPi * freq * vib * dt;
        // With a rolloff of 0.5 the second and third harmonics get weights 0.25 and 0.075.
        float v = std::sin(phase) + rolloff * std::sin(2.0f * phase) * 0.5f +
                  rolloff * rolloff * std::sin(3.0f * phase) * 0.3f;
        if (i0 + i >= 0) s.samples[i0 + i] += amp * env.At(t) * v;
    }
}

void Brass(Sound& s, float start, float freq, float amp, const Envelope& env, float cutoff0, float cutoff1) {
    int i0 = Index(s, start), n = Index(s, env.length);
    float dt = 1.0f / static_cast<float>(s.sampleRate);
    Svf filter;
    float phase = 0.0f;
    for (int i = 0; i < n && i0 + i < static_cast<int>(s.samples.size()); ++i) {
        float t = static_cast<float>(i) * dt;
        phase += freq * dt;
        phase -= std::floor(phase);
        float saw = 2.0f * phase - 1.0f;
        // The filter is fully open after three attack times, or after 0.01 s if that is longer.
        float cutoff = cutoff0 + (cutoff1 - cutoff0) * std::min(1.0f, t / std::max(env.attack * 3.0f, 0.01f));
        float lo, bp, hi;
        filter.Step(saw, cutoff, 0.9f, s.sampleRate, lo, bp, hi);
        if (i0 + i >= 0) s.samples[i0 + i] += amp * env.At(t) * lo;
    }
}

void Noise(Sound& s, float start, float amp, const Envelope& env, float low, float high, uint32_t seed, float low1,
           float high1) {
    // A negative target means no sweep, since 0 already stands for an open cut-off.
    if (low1 < 0.0f) low1 = low;
    if (high1 < 0.0f) high1 = high;
    Prng rng(seed);
    int i0 = Index(s, start), n = Index(s, env.length);
    float dt = 1.0f / static_cast<float>(s.sampleRate);
    Svf hp, lp;
    for (int i = 0; i < n && i0 + i < static_cast<int>(s.samples.size()); ++i) {
        float t = static_cast<float>(i) * dt;
        float k = t / env.length;
        float x = rng.Range(-1.0f, 1.0f);
        float lo, bp, hi;
        float lowCut = low + (low1 - low) * k, highCut = high + (high1 - high) * k;
        if (lowCut > 0.0f) {
            hp.Step(x, lowCut, 1.2f, s.sampleRate, lo, bp, hi);
            x = hi;
        }
        if (highCut > 0.0f) {
            lp.Step(x, highCut, 1.2f, s.sampleRate, lo, bp, hi);
            x = lo;
        }
        if (i0 + i >= 0) s.samples[i0 + i] += amp * env.At(t) * x;
    }
}

void Strike(Sound& s, float start, float f0, float amp, const std::vector<Partial>& partials, float length) {
    for (auto p : partials) {
        // Each partial drops 0.2% in pitch over the length and decays at its own pace.
        Envelope env{0.0005f, p.decay, length, 0.02f};
        Tone(s, start, f0 * p.ratio, f0 * p.ratio * 0.998f, amp * p.amp, env);
    }
}

void Pluck(Sound& s, float start, float freq, float amp, float length, float brightness, uint32_t seed) {
    Prng rng(seed);
    // The delay line holds a whole number of samples, so the pitch is rounded: 440 Hz at 44100
    // gives 100.2, so 100.
    int period = std::max(2, static_cast<int>(std::lround(static_cast<float>(s.sampleRate) / freq)));
    std::vector<float> line(static_cast<size_t>(period));
    // A softened noise burst excites the string.
    float prev = 0.0f;
    for (float& v : line) {
        float x = rng.Range(-1.0f, 1.0f);
        prev = prev + brightness * (x - prev);
        v = prev;
    }
    int i0 = Index(s, start), n = Index(s, length);
    size_t pos = 0;
    float damp = 0.996f;
    for (int i = 0; i < n && i0 + i < static_cast<int>(s.samples.size()); ++i) {
        size_t next = (pos + 1) % line.size();
        float out = line[pos];
        // Averaging neighbours drains high harmonics faster than low ones, and the 0.996 makes the
        // rest die away.
        line[pos] = damp * 0.5f * (line[pos] + line[next]);
        pos = next;
        float fade = std::min(1.0f, static_cast<float>(n - i) / (0.02f * static_cast<float>(s.sampleRate)));
        if (i0 + i >= 0) s.samples[i0 + i] += amp * out * fade;
    }
}

float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

void Room(Sound& s, float mix, float size) {
    // Schroeder: parallel combs into series all-passes.
    const int combs[] = {1557, 1617, 1491, 1422};
    const int allpasses[] = {225, 556};
    // The delays are sample counts at 44100 Hz; scaling by the rate keeps their duration, and size
    // stretches it.
    float scale = static_cast<float>(s.sampleRate) / 44100.0f * size;
    size_t n = s.samples.size();
    std::vector<float> wet(n, 0.0f);
    for (int c : combs) {
        int d = std::max(1, static_cast<int>(static_cast<float>(c) * scale));
        std::vector<float> buf(static_cast<size_t>(d), 0.0f);
        size_t p = 0;
        float lpState = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            float y = buf[p];
            // This low-pass has a gain of at most 0.7 / (1 - 0.3) = 1, so the 0.8 below keeps the
            // loop decaying.
            lpState = y * 0.7f + lpState * 0.3f;
            buf[p] = s.samples[i] + lpState * 0.8f;
            p = (p + 1) % buf.size();
            wet[i] += y * 0.25f;
        }
    }
    for (int a : allpasses) {
        int d = std::max(1, static_cast<int>(static_cast<float>(a) * scale));
        std::vector<float> buf(static_cast<size_t>(d), 0.0f);
        size_t p = 0;
        for (size_t i = 0; i < n; ++i) {
            float b = buf[p];
            float x = wet[i];
            buf[p] = x + b * 0.5f;
            p = (p + 1) % buf.size();
            wet[i] = b - x;
        }
    }
    for (size_t i = 0; i < n; ++i) s.samples[i] += wet[i] * mix;
}

void Normalize(Sound& s, float peak) {
    float m = 0.0f;
    for (float v : s.samples) m = std::max(m, std::fabs(v));
    if (m <= 0.0f) return;
    float k = peak / m;
    for (float& v : s.samples) v *= k;
}

void FadeEdges(Sound& s, float in, float out) {
    int total = static_cast<int>(s.samples.size());
    // Capping both ramps at half the buffer keeps them from overlapping in a very short sound.
    int nIn = std::min(total / 2, Index(s, in)), nOut = std::min(total / 2, Index(s, out));
    for (int i = 0; i < nIn; ++i) s.samples[i] *= static_cast<float>(i) / static_cast<float>(nIn);
    for (int i = 0; i < nOut; ++i) s.samples[total - 1 - i] *= static_cast<float>(i) / static_cast<float>(nOut);
}

void WrapTail(Sound& s, float length) {
    // `length` must come to at least one sample, as n is the divisor below. A tail longer than n
    // wraps more than once; a buffer shorter than n is padded with silence.
    auto n = static_cast<size_t>(Index(s, length));
    for (size_t i = n; i < s.samples.size(); ++i) s.samples[(i - n) % n] += s.samples[i];
    s.samples.resize(n);
}

}  // namespace Assetgen::Synth
