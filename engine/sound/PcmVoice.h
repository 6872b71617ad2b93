#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

class SoundChannel;
class SoundOutput;

/// Plays samples as its owner makes them, as a video does. It needs no SoundEngine and passes through no bus.
/// When the output is silent it uses them up at the same pace, by the frame clock. Main thread only.
///
/// Without a channel (the device away, or every channel taken) it keeps what is still to be heard by that clock, and
/// the channel that it takes later plays from where the clock has got to: a video's sound stays in step with its
/// pictures, which its owner hands it ahead of.
class PcmVoice {
public:
    /// One or two channels. It starts paused.
    PcmVoice(int sampleRate, int channels);
    ~PcmVoice();

    /// Channels alternate. After running dry it goes on by itself with the next samples.
    void Append(std::span<const int16_t> samples);
    void Play();
    void Pause();
    bool IsPlaying() const { return m_playing; }
    /// Drops what is waiting and counts from 0 again, as after a seek.
    void Clear();
    /// From 0 to 1.
    void SetVolume(float volume);

    /// How much has been appended and not yet heard.
    double QueuedSeconds();
    double PlayedSeconds() { return m_appended - QueuedSeconds(); }

private:
    void CatchUp();
    /// Lets the channel go while the device is away, so that it can be opened anew, and takes one when it can.
    void FollowTheDevice();
    /// Hands the new channel what is still to be heard of `m_unheard`, or asks the output for one.
    void TakeChannel();
    /// Drops from `m_unheard` what the clock has passed.
    void ForgetWhatIsPast();

    const int m_sampleRate;
    const int m_channels;
    const std::shared_ptr<SoundOutput> m_output;
    std::unique_ptr<SoundChannel> m_channel;
    /// What was appended while it had no channel, up to `m_appended`.
    std::vector<int16_t> m_unheard;
    bool m_playing = false;
    float m_volume = 1;
    double m_appended = 0;
    /// What would have been heard by `m_countedAt`, for want of a channel to ask.
    double m_counted = 0;
    double m_countedAt = 0;
};

}  // namespace Engine
