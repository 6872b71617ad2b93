#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>

#include "engine/base/Math.h"
#include "engine/sound/SoundOutput.h"

namespace Engine {

/// 16-bit samples that have been handed to the mixer. It must not outlive the SoundOutput.
class SoundBuffer {
public:
    SoundBuffer(std::span<const int16_t> samples, int channels, int rate);
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;
    ~SoundBuffer();

    unsigned Name() const { return m_name; }
    double Seconds() const { return m_seconds; }

private:
    unsigned m_name = 0;
    double m_seconds;
};

/// One of the mixer's channels, borrowed from the output. It plays either one buffer or a queue of them, and stops
/// when it is destroyed, unless it was told to play out.
class SoundChannel {
public:
    /// Null when the output is silent or every channel is taken.
    static std::unique_ptr<SoundChannel> Take(SoundOutput& output);
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;
    ~SoundChannel();

    void Play(std::shared_ptr<const SoundBuffer> buffer, bool loop, double fromSeconds);

    void Enqueue(std::shared_ptr<const SoundBuffer> buffer);
    /// Frees what has been played of the queue, and tells how much is left.
    double QueuedSeconds();
    /// Starts or resumes the queue, also after it has run dry.
    void KeepPlaying();
    void Pause();
    /// Lets what is left be heard after this object has gone.
    void PlayOut() { m_playsOut = true; }

    void SetGain(float gain);
    void SetPitch(float pitch);
    /// In the listener's axes. Length 1 is a point; shorter spreads the sound until, at 0, it is all around.
    void SetDirection(const Vector3& direction);
    /// A null `reverb` closes the send.
    void SetSend(int index, int busId, const Reverb* reverb, float amount);

private:
    struct Send {
        unsigned slot = 0;
        float amount = 0;
        bool operator==(const Send&) const = default;
    };

    SoundChannel(SoundOutput& output, unsigned source);
    int State() const;

    SoundOutput& m_output;
    const unsigned m_source;
    std::deque<std::shared_ptr<const SoundBuffer>> m_buffers;
    bool m_playsOut = false;

    // As last told to the mixer, which works a channel's parameters out afresh at every change.
    float m_gain = 1;
    float m_pitch = 1;
    Vector3 m_direction{};
    std::array<Send, SoundOutput::kMaxSends> m_sends{};
};

}  // namespace Engine
