#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

class AudioClip;

// Sums every playing voice into one interleaved stereo float stream at kSampleRate.
// The game's thread owns the voices (start, stop, volume, loop); the audio device's
// thread calls Mix for each buffer it needs. A mutex guards the voices; it is held only
// for the length of one call on either side.
//
// A voice's cursor is the device's own playhead: it runs at the device's pace so the
// sound is continuous. Whether a source is playing and where it stands is decided on
// the game's thread from the engine clock (see AudioSource); the source restarts its
// voice at its own position whenever that position is set.
class AudioMixer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    using VoiceId = int;
    static constexpr VoiceId kNoVoice = -1;

    static VoiceId AcquireVoice();
    // Stops the voice and drops its clip; the id may be handed out again.
    static void ReleaseVoice(VoiceId id);

    // Plays clip from startFrame (clamped to the clip), at volume, looping or not.
    // A playing voice restarts there.
    static void Start(VoiceId id, std::shared_ptr<const AudioClip> clip, std::int64_t startFrame, bool loop,
                      float volume);
    static void Stop(VoiceId id);
    // Volume changes glide across the next mixed buffer so that fades do not click.
    static void SetVolume(VoiceId id, float volume);
    static void SetLoop(VoiceId id, bool loop);

    static bool IsVoicePlaying(VoiceId id);
    static int playingVoiceCount();
    static int voicesInUse();

    // Writes frames × kChannels samples into out: the plain sum of the playing voices,
    // each at its volume, which may pass ±1 (the device gets it through the peak
    // limiter, AudioSystem::Render); advances their cursors. The device calls it from
    // its thread; tests call it directly to pull one buffer synchronously (with no
    // device open, nothing else moves the cursors).
    static void Mix(float* out, int frames);
};

}  // namespace Engine
