/*
 * Builds animation clips through chainable calls and samples their tracks at a given time. Each
 * Animate call sorts its keys by time before storing them, which the binary search in
 * KeyAtOrBefore relies on. Empty key lists are dropped, so the tracks stored here have a first and
 * a last key for the samplers to read. Curve tracks hold vectors and colours alike as four floats
 * and blend between keys, while sprite and active tracks hold a key's value until the next one.
 */
#include "engine/motion/animation_clip.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <utility>

namespace Engine {
namespace {

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    // Stable, so keys that share a time stay in the order given; at that time KeyAtOrBefore picks
    // the last of them.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Index of the last key at or before time; 0 when time is before the first key.
template <class Key>
std::size_t KeyAtOrBefore(const std::vector<Key>& keys, float time) {
    // Finds the first key after time, then steps back one: with keys at 0, 1 and 2, both 1 and 1.5
    // reach index 2 and return 1.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}

}  // namespace

std::array<float, 4> AnimationClip::CurveTrack::Sample(float time) const {
    // The two early returns hold the end values outside the keys, and leave time strictly before
    // the last key, so keys[i + 1] below exists.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const std::size_t i = KeyAtOrBefore(keys, time);
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    const float span = b.time - a.time;
    // The earlier key's ease shapes the whole stretch up to the next key. With keys at 1 and 3,
    // time 1.5 gives 0.25; if the ease leaves that unchanged, values 0 and 8 blend to 2.
    const float t = span > 0.0f ? Evaluate(a.ease, (time - a.time) / span) : 1.0f;
    std::array<float, 4> out{};
    for (std::size_t c = 0; c < out.size(); ++c) out[c] = a.value[c] + (b.value[c] - a.value[c]) * t;
    return out;
}

// Before the first key this gives the first key's sprite. The reference points into the track's
// own keys, so it must not outlive them.
const std::shared_ptr<Sprite>& AnimationClip::SpriteTrack::Sample(float time) const {
    return keys[KeyAtOrBefore(keys, time)].sprite;
}

bool AnimationClip::ActiveTrack::Sample(float time) const { return keys[KeyAtOrBefore(keys, time)].active; }

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {
    assert(length > 0.0f && "an animation clip needs a length above 0 seconds");
    // With asserts compiled out, a zero or negative length becomes a sixtieth of a second, so
    // length_ stays above 0.
    if (length_ <= 0.0f) length_ = 1.0f / 60.0f;
}

AnimationClip& AnimationClip::AddVectorTrack(std::string path, AnimatedProperty property, std::vector<VectorKey> keys) {
    assert(!keys.empty() && "a track needs at least one key");
    if (keys.empty()) return *this;
    SortByTime(keys);
    CurveTrack track{std::move(path), property, {}};
    track.keys.reserve(keys.size());
    // Vectors fill three of the four floats; the last is padded with 0.
    for (const VectorKey& k : keys) track.keys.push_back({k.time, {k.value.x, k.value.y, k.value.z, 0.0f}, k.ease});
    curves_.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::AnimatePosition(std::string path, std::vector<VectorKey> keys) {
    return AddVectorTrack(std::move(path), AnimatedProperty::LocalPosition, std::move(keys));
}

// Angles blend per component as plain numbers: going from 350 to 10 passes through 180 instead of
// crossing 360.
AnimationClip& AnimationClip::AnimateRotation(std::string path, std::vector<VectorKey> keys) {
    return AddVectorTrack(std::move(path), AnimatedProperty::LocalEulerAngles, std::move(keys));
}

AnimationClip& AnimationClip::AnimateScale(std::string path, std::vector<VectorKey> keys) {
    return AddVectorTrack(std::move(path), AnimatedProperty::LocalScale, std::move(keys));
}

AnimationClip& AnimationClip::AnimateColor(std::string path, std::vector<ColorKey> keys) {
    assert(!keys.empty() && "a track needs at least one key");
    if (keys.empty()) return *this;
    SortByTime(keys);
    CurveTrack track{std::move(path), AnimatedProperty::Color, {}};
    track.keys.reserve(keys.size());
    for (const ColorKey& k : keys) track.keys.push_back({k.time, {k.value.r, k.value.g, k.value.b, k.value.a}, k.ease});
    curves_.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::AnimateSprite(std::string path, std::vector<SpriteKey> keys) {
    assert(!keys.empty() && "a track needs at least one key");
    if (keys.empty()) return *this;
    SortByTime(keys);
    sprites_.push_back({std::move(path), std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AnimateActive(std::string path, std::vector<ActiveKey> keys) {
    assert(!keys.empty() && "a track needs at least one key");
    if (keys.empty()) return *this;
    SortByTime(keys);
    actives_.push_back({std::move(path), std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    assert(time >= 0.0f && time <= length_ && "an event's time must lie within its clip");
    const float clamped = std::clamp(time, 0.0f, length_);
    // Keeps events_ sorted by time, with an event added later placed after those at the same time.
    // With asserts off, a time of 2.5 in a clip of length 2 is stored as 2.
    auto at = std::upper_bound(events_.begin(), events_.end(), clamped,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, AnimationEvent{clamped, std::move(functionName)});
    return *this;
}

}  // namespace Engine
