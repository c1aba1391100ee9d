#pragma once

#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/objects/component.h"

namespace Engine {

class AudioClip;

// Plays one clip at a time on a scene object: once or looping, at a volume, from a
// position in seconds.
//
// Whether a source is playing and where it stands is kept on the game's thread and
// advanced by the engine clock (unscaled time, once per frame, at the start of the
// frame), never read back from the device: a test on the stepped clock sees a clip of
// 0.5 s stop on exactly the 30th frame after Play, with or without a device. A source
// played or moved during frame N counts from frame N + 1. The device plays the same
// sound from the same position on its own playhead (AudioMixer).
//
// Disabling the component, deactivating its object or destroying it stops the sound.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the source and rewinds it.
    void set_clip(std::shared_ptr<AudioClip> clip);

    bool loop() const { return loop_; }
    void set_loop(bool loop);

    // 0 (silent) to 1 (as recorded); changes take effect at once, so a fade is a
    // volume set every frame.
    float volume() const { return volume_; }
    void set_volume(float volume);

    // Play position in seconds: where a playing source stands, or where the next Play
    // starts. It goes back to 0 when a one-shot clip ends and on Stop.
    float time() const { return static_cast<float>(position_); }
    // Clamped to the clip (wrapped into it for a loop); a playing source jumps there.
    void set_time(float seconds);

    bool isPlaying() const { return playing_; }

    // Plays the clip from time(). Without a clip: nothing, silently (a sound that failed
    // to load has already been reported). On a disabled source or an inactive object:
    // a warning, nothing else.
    void Play();
    // Stops and rewinds to 0.
    void Stop();
    // Stops and keeps time(); Play resumes from there.
    void Pause();

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartVoice();
    void Track();
    void Untrack();
    static void EnsureClockHook();
    static void AdvancePlaying(double seconds);

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    double position_ = 0.0;
    bool playing_ = false;
    bool tracked_ = false;
    int positionFrame_ = -1;  // frame in which position_ was last set
    AudioMixer::VoiceId voice_ = AudioMixer::kNoVoice;
};

}  // namespace Engine
