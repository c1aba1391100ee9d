/*
 * Turns a clip's raw frames into sprites up front, then picks the one to show from the real time
 * elapsed. Play builds the sprites and sets the clock, Update swaps the picture when the index
 * changes, and Stop drops clip and sprites.
 */
#include "services/clip/clip_player.h"

#include <cstring>
#include <string>

#include "engine/drawing/image.h"
#include "engine/drawing/sprite.h"
#include "engine/drawing/texture.h"
#include "engine/time/time.h"
#include "platform/clip_recorder.h"

using namespace Engine;

void ClipPlayer::Play(std::shared_ptr<const RecordedClip> clip, float startDelay, bool loop) {
    Stop();
    // A null or empty clip leaves the player stopped, so Update can divide by the frame count
    // without meeting zero.
    if (!clip || clip->frameCount() == 0) return;
    clip_ = std::move(clip);
    loop_ = loop;
    startTime_ = Time::realtimeSinceStartup() + startDelay;
    const std::size_t pixels = static_cast<std::size_t>(clip_->width) * static_cast<std::size_t>(clip_->height);
    std::vector<std::uint32_t> words(pixels);
    frames_.reserve(static_cast<std::size_t>(clip_->frameCount()));
    for (int i = 0; i < clip_->frameCount(); ++i) {
        // RGBA bytes are the RGBA32 words of this little-endian machine.
        std::memcpy(words.data(), clip_->frame(i), pixels * 4);
        auto texture = Texture::FromRgba(clip_->width, clip_->height, words.data(), "Clip" + std::to_string(i));
        frames_.push_back(std::make_shared<Sprite>(std::move(texture), "Clip"));
    }
    ShowFrame(0);
}

void ClipPlayer::Stop() {
    clip_.reset();
    frames_.clear();
    frame_ = -1;
}

void ClipPlayer::Update() {
    if (!clip_) return;
    const double elapsed = Time::realtimeSinceStartup() - startTime_;
    if (elapsed < 0.0) return;
    const int count = static_cast<int>(frames_.size());
    int index = static_cast<int>(elapsed * clip_->framesPerSecond);
    // With 25 frames at 10 per second, 2.75 s gives index 27: looping shows frame 2, otherwise the
    // last frame, 24, stays up.
    index = loop_ ? index % count : (index < count ? index : count - 1);
    if (index != frame_) ShowFrame(index);
}

void ClipPlayer::ShowFrame(int index) {
    frame_ = index;
    if (Image* image = targetImage.get()) image->set_sprite(frames_[static_cast<std::size_t>(index)]);
}
