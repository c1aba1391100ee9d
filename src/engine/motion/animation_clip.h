#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/math.h"
#include "engine/tweens/easing.h"

namespace Engine {

class Sprite;

// What a curve track drives on its target.
enum class AnimatedProperty : std::uint8_t {
    LocalPosition,
    LocalEulerAngles,  // degrees, interpolated as numbers (no shortest-path wrap)
    LocalScale,
    Color,  // of the target's Graphic (Image, Text) or, failing that, its SpriteRenderer
};

// One key of a curve track. ease shapes the segment from this key to the next.
struct VectorKey {
    float time = 0.0f;
    Vector3 value;
    Ease ease = Ease::Linear;
};

struct ColorKey {
    float time = 0.0f;
    Color value;
    Ease ease = Ease::Linear;
};

// Step keys: the value holds from its key until the next one.
struct SpriteKey {
    float time = 0.0f;
    std::shared_ptr<Sprite> sprite;
};

struct ActiveKey {
    float time = 0.0f;
    bool active = true;
};

// A call made when play crosses its time: the animator runs the handler registered under
// functionName (see Animator::RegisterEventHandler).
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

// Keyframed tracks over a length, built in code. A track's target is named by a path of
// child names relative to the animator's object ("" is that object itself, "Body/LeftArm"
// a grandchild). Before its first key a track holds the first value, after its last key
// the last value. Built once and shared by the animators that play it.
//
//     auto clip = std::make_shared<AnimationClip>("PlayerHammering", 0.4f);
//     clip->AnimateRotation("LeftArm", {{0.0f, {0, 0, 40}}, {0.2f, {0, 0, -60}, Ease::InQuad}, {0.4f, {0, 0, 40}}})
//         .AddEvent(0.2f, "OnHammerHit");
class AnimationClip {
public:
    struct CurveTrack {
        std::string path;
        AnimatedProperty property;
        struct Key {
            float time;
            std::array<float, 4> value;
            Ease ease;
        };
        std::vector<Key> keys;  // sorted by time

        // The interpolated value at time (x, y, z[, w]).
        std::array<float, 4> Sample(float time) const;
    };
    struct SpriteTrack {
        std::string path;
        std::vector<SpriteKey> keys;  // sorted by time
        // The sprite of the last key at or before time (the first key's before it).
        const std::shared_ptr<Sprite>& Sample(float time) const;
    };
    struct ActiveTrack {
        std::string path;
        std::vector<ActiveKey> keys;  // sorted by time
        bool Sample(float time) const;
    };

    // length in seconds (> 0); a looping clip starts over when it reaches its length.
    AnimationClip(std::string name, float length, bool loop = false);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }

    // Each call adds one track; keys may come in any order (they are sorted by time) and
    // need not be inside the length. A track needs at least one key.
    AnimationClip& AnimatePosition(std::string path, std::vector<VectorKey> keys);
    AnimationClip& AnimateRotation(std::string path, std::vector<VectorKey> keys);
    AnimationClip& AnimateScale(std::string path, std::vector<VectorKey> keys);
    AnimationClip& AnimateColor(std::string path, std::vector<ColorKey> keys);
    AnimationClip& AnimateSprite(std::string path, std::vector<SpriteKey> keys);
    AnimationClip& AnimateActive(std::string path, std::vector<ActiveKey> keys);
    // time from 0 to length, both included; events at one time fire in the order added.
    AnimationClip& AddEvent(float time, std::string functionName);

    const std::vector<CurveTrack>& curveTracks() const { return curves_; }
    const std::vector<SpriteTrack>& spriteTracks() const { return sprites_; }
    const std::vector<ActiveTrack>& activeTracks() const { return actives_; }
    const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time

private:
    AnimationClip& AddVectorTrack(std::string path, AnimatedProperty property, std::vector<VectorKey> keys);

    std::string name_;
    float length_;
    bool loop_;
    std::vector<CurveTrack> curves_;
    std::vector<SpriteTrack> sprites_;
    std::vector<ActiveTrack> actives_;
    std::vector<AnimationEvent> events_;
};

}  // namespace Engine
