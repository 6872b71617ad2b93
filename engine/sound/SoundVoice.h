#pragma once

#include <memory>
#include <vector>

#include "engine/sound/SoundBank.h"
#include "engine/sound/SoundChannel.h"
#include "engine/sound/SoundDecoder.h"
#include "engine/sound/SoundFade.h"

namespace Engine {

/// A bank in the SoundEngine. Its voices share it, so they can fade out after it has been unloaded.
struct LoadedSoundBank : SoundBank {
    std::string name;
    /// The short clips, each decoded when it is first heard.
    std::map<const Clip*, std::shared_ptr<const SoundBuffer>> decoded;
};

/// One clip being played. It keeps its own time, so markers and ends come the same with or without a device, and it
/// holds a channel only while it can be heard.
class SoundVoice {
public:
    using Sound = SoundBank::Sound;

    /// Without a clip it is a silence, which lasts only if it loops.
    SoundVoice(std::shared_ptr<LoadedSoundBank> bank, const Sound& sound, const SoundBank::Variant* variant,
               const SoundBank::Clip* clip, bool loops, float fadeIn);

    const std::shared_ptr<LoadedSoundBank>& Bank() const { return m_bank; }
    const Sound& Definition() const { return *m_sound; }
    const SoundBank::Variant* Variant() const { return m_variant; }
    bool Loops() const { return m_loops; }
    bool IsStopping() const { return m_life.IsClosing(); }
    bool IsPaused() const { return m_pause.IsClosing(); }
    bool HasEnded() const { return m_life.IsClosed(); }

    /// Takes over from another voice at its place in the bar, and paused if that one is. The markers from there on are
    /// this one's: the other passes them too while it fades out, and would report each twice.
    void ContinueFrom(SoundVoice& other);
    void Stop(float fade) { m_life.MoveTo(0, m_pause.IsClosed() ? 0 : fade); }
    void SetPaused(bool paused, float fade) { m_pause.MoveTo(paused ? 0 : 1, fade); }

    /// Moves its time on, and appends the labels of the markers that it passes.
    void Advance(float seconds, std::vector<std::string>& markers);
    /// Brings the mixer up to date, taking a channel if it has none and may. Gives the channel, for placing it, unless
    /// it has none.
    SoundChannel* Mix(SoundOutput& output, float gain, float pitch, bool mayTakeChannel = true);
    /// Lets its channel go, as when the device has gone; the next `Mix` takes one again and starts where it has got to.
    void Release();
    bool HasChannel() const { return m_channel != nullptr; }
    /// The gain that the last `Mix` asked for, whether or not it found a channel; 0 when it needed none.
    float Loudness() const { return m_loudness; }
    /// Gives that channel its samples. It comes after the placing, so that the first of them are heard right.
    void Feed();

private:
    void Start();
    void Refill();

    std::shared_ptr<LoadedSoundBank> m_bank;
    const Sound* m_sound;
    const SoundBank::Variant* m_variant;
    const SoundBank::Clip* m_clip;
    bool m_loops;

    /// Its time starts when it is first mixed.
    bool m_started = false;
    double m_position = 0;
    size_t m_nextMarker = 0;
    bool m_reportsMarkers = true;
    float m_pitch = 1;
    float m_loudness = 0;
    SoundFade m_life{0};
    SoundFade m_pause;

    std::unique_ptr<SoundChannel> m_channel;
    bool m_fed = false;
    /// Only for a long clip, which is decoded as it plays.
    std::unique_ptr<SoundDecoder> m_decoder;
};

}  // namespace Engine
