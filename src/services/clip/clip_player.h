#pragma once

#include <memory>
#include <vector>

#include "base/object.h"
#include "engine/objects/component.h"

namespace Engine {
class Image;
class Sprite;
struct RecordedClip;
}  // namespace Engine

// Shows a recorded clip in an image, frame after frame at the clip's rate in real time,
// looping. The frames become pictures once, when the clip is played.
class ClipPlayer : public Engine::Component {
public:
    Engine::Ref<Engine::Image> targetImage;

    // Plays clip from its first frame after startDelay seconds; loop repeats it.
    void Play(std::shared_ptr<const Engine::RecordedClip> clip, float startDelay, bool loop);
    void Stop();
    bool playing() const { return clip_ != nullptr; }
    int currentFrame() const { return frame_; }

protected:
    void Update() override;

private:
    void ShowFrame(int index);

    std::shared_ptr<const Engine::RecordedClip> clip_;
    std::vector<std::shared_ptr<Engine::Sprite>> frames_;
    double startTime_ = 0.0;
    bool loop_ = true;
    int frame_ = -1;
};
