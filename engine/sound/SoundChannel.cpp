/*
 * Hands samples to OpenAL and drives one of its sources for each channel. A channel comes from
 * `Take`, is fed by either `Play` or `Enqueue`, and gives its source back to the SoundOutput on
 * destruction. `m_buffers` mirrors what the source holds, oldest first, and keeps those buffers
 * alive meanwhile. Gain, pitch, direction and sends are remembered, so that setting the same value
 * again makes no OpenAL call.
 */
#include "engine/sound/SoundChannel.h"

#include <algorithm>
#include <utility>

#include "engine/sound/OpenAl.h"

namespace Engine {

// `samples` counts both channels, so 88,200 stereo samples at 44,100 Hz last 1 second.
SoundBuffer::SoundBuffer(std::span<const int16_t> samples, int channels, int rate)
    : m_seconds(static_cast<double>(samples.size()) / channels / rate) {
    ++SoundOutput::s_liveObjects;
    alGenBuffers(1, &m_name);
    alBufferData(m_name, SampleFormat(channels), samples.data(), static_cast<ALsizei>(samples.size_bytes()), rate);
}

SoundBuffer::~SoundBuffer() {
    --SoundOutput::s_liveObjects;
    alDeleteBuffers(1, &m_name);
}

std::unique_ptr<SoundChannel> SoundChannel::Take(SoundOutput& output) {
    const unsigned source = output.TakeSource();
    return std::unique_ptr<SoundChannel>(source ? new SoundChannel(output, source) : nullptr);
}

SoundChannel::SoundChannel(SoundOutput& output, unsigned source) : m_output(output), m_source(source) {
    ++SoundOutput::s_liveObjects;
    // Sources are reused, so whatever the last borrower set is undone here. The values must match
    // the members' defaults, since the setters skip a value equal to the remembered one.
    alSourceRewind(source);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_AUTO_SOFT);
    alSourcei(source, AL_AUXILIARY_SEND_FILTER_GAIN_AUTO, AL_FALSE);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcef(source, AL_GAIN, m_gain);
    alSourcef(source, AL_PITCH, m_pitch);
    alSourcef(source, AL_SOURCE_RADIUS, 0);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    for (int send = 0; send < SoundOutput::kMaxSends; ++send) {
        alSource3i(source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, send, AL_FILTER_NULL);
    }
}

SoundChannel::~SoundChannel() {
    --SoundOutput::s_liveObjects;
    if (m_playsOut) {
        // The buffers travel with the source, which goes on reading them after this object has
        // gone.
        m_output.GiveBack({m_source, std::make_shared<decltype(m_buffers)>(std::move(m_buffers))});
        return;
    }
    alSourceStop(m_source);
    // OpenAL does not delete a buffer that a source still holds, and `m_buffers` is released right
    // after this body.
    alSourcei(m_source, AL_BUFFER, 0);
    m_output.GiveBack({m_source, nullptr});
}

void SoundChannel::Play(std::shared_ptr<const SoundBuffer> buffer, bool loop, double fromSeconds) {
    alSourcei(m_source, AL_BUFFER, static_cast<ALint>(buffer->Name()));
    alSourcei(m_source, AL_LOOPING, loop);
    // A start at or beyond the end, such as 3 s into a 2 s buffer, plays nothing, even for a loop.
    if (fromSeconds < buffer->Seconds()) {
        alSourcef(m_source, AL_SEC_OFFSET, static_cast<float>(fromSeconds));
        alSourcePlay(m_source);
    }
    m_buffers = {std::move(buffer)};
}

void SoundChannel::Enqueue(std::shared_ptr<const SoundBuffer> buffer) {
    // A stopped source counts all that it is given as played, so it is emptied and wound back first.
    if (State() == AL_STOPPED) {
        QueuedSeconds();
        alSourceRewind(m_source);
    }
    const ALuint name = buffer->Name();
    alSourceQueueBuffers(m_source, 1, &name);
    m_buffers.push_back(std::move(buffer));
}

double SoundChannel::QueuedSeconds() {
    ALint played = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &played);
    for (ALuint name = 0; played > 0 && !m_buffers.empty(); --played) {
        alSourceUnqueueBuffers(m_source, 1, &name);
        // OpenAL unqueues the oldest first, so the front of `m_buffers` is the one just taken off.
        m_buffers.pop_front();
    }

    ALfloat offset = 0;
    alGetSourcef(m_source, AL_SEC_OFFSET, &offset);
    // The offset counts from the head of the queue: with two buffers of 0.25 s left and 0.1 s
    // heard of the first, 0.4 s remain.
    double seconds = -offset;
    for (const auto& buffer : m_buffers) seconds += buffer->Seconds();
    return std::max(0.0, seconds);
}

void SoundChannel::KeepPlaying() {
    // Only the queue's own end stops it, and playing it then would repeat what is in it.
    const int state = State();
    if ((state == AL_INITIAL || state == AL_PAUSED) && !m_buffers.empty()) alSourcePlay(m_source);
}

void SoundChannel::Pause() {
    alSourcePause(m_source);
}

void SoundChannel::SetGain(float gain) {
    if (std::exchange(m_gain, gain) != gain) alSourcef(m_source, AL_GAIN, gain);
}

void SoundChannel::SetPitch(float pitch) {
    if (std::exchange(m_pitch, pitch) != pitch) alSourcef(m_source, AL_PITCH, pitch);
}

void SoundChannel::SetDirection(const Vector3& direction) {
    if (m_direction == direction) return;
    // Until now AL_AUTO_SOFT placed only mono sounds; a sound with a direction is placed even in
    // stereo.
    if (m_direction == Vector3()) alSourcei(m_source, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
    m_direction = direction;
    // The mixer is right-handed: its listener looks down -z.
    alSource3f(m_source, AL_POSITION, direction.x, direction.y, -direction.z);
    alSourcef(m_source, AL_SOURCE_RADIUS, std::max(0.0f, 1 - glm::length(direction)));
}

void SoundChannel::SetSend(int index, int busId, const Reverb* reverb, float amount) {
    const Send send = reverb ? Send{m_output.SlotFor(busId, *reverb), Math::Clamp01(amount)} : Send{};
    if (std::exchange(m_sends.at(index), send) == send) return;
    // Attaching a filter copies its settings, so one filter serves every send, but the gain has to
    // be set before the attachment.
    alFilterf(m_output.m_sendFilter, AL_LOWPASS_GAIN, send.amount);
    alSource3i(m_source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(send.slot), index,
               static_cast<ALint>(m_output.m_sendFilter));
}

int SoundChannel::State() const {
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace Engine
