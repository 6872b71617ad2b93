#include "engine/sound/PcmVoice.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/base/Time.h"
#include "engine/sound/SoundChannel.h"

namespace Engine {

PcmVoice::PcmVoice(int sampleRate, int channels)
    : m_sampleRate(sampleRate), m_channels(channels), m_output(SoundOutput::Shared()) {
    if (sampleRate <= 0 || channels < 1 || channels > 2) {
        throw std::invalid_argument("A voice needs a sample rate, and one or two channels");
    }
    Clear();
}

PcmVoice::~PcmVoice() = default;

void PcmVoice::Append(std::span<const int16_t> samples) {
    samples = samples.first(samples.size() - samples.size() % m_channels);
    if (samples.empty()) return;

    CatchUp();
    m_appended += static_cast<double>(samples.size()) / m_channels / m_sampleRate;
    if (!m_channel) return;
    m_channel->QueuedSeconds();
    m_channel->Enqueue(std::make_shared<SoundBuffer>(samples, m_channels, m_sampleRate));
    if (m_playing) m_channel->KeepPlaying();
}

void PcmVoice::Play() {
    CatchUp();
    m_playing = true;
    if (m_channel) m_channel->KeepPlaying();
}

void PcmVoice::Pause() {
    CatchUp();
    m_playing = false;
    if (m_channel) m_channel->Pause();
}

void PcmVoice::Clear() {
    m_appended = m_counted = 0;
    m_channel.reset();
    // A device that is away, or missing from the start, is waited for as one that goes while the voice plays.
    m_awaitsDevice = !m_output->IsConnected();
    if (!m_awaitsDevice) m_channel = SoundChannel::Take(*m_output);
    SetVolume(m_volume);
}

void PcmVoice::SetVolume(float volume) {
    m_volume = Math::Clamp01(volume);
    if (m_channel) m_channel->SetGain(m_volume);
}

double PcmVoice::QueuedSeconds() {
    CatchUp();
    return m_channel ? m_channel->QueuedSeconds() : m_appended - m_counted;
}

void PcmVoice::FollowTheDevice() {
    if (m_channel && !m_output->IsConnected()) {
        // What it held is lost with the device; the clock counts on from here.
        m_counted = m_appended - m_channel->QueuedSeconds();
        m_channel.reset();
        m_awaitsDevice = true;
    } else if (m_awaitsDevice && m_output->IsConnected()) {
        // What was appended meanwhile is past; the next samples are heard.
        m_awaitsDevice = false;
        m_channel = SoundChannel::Take(*m_output);
        SetVolume(m_volume);
    }
}

void PcmVoice::CatchUp() {
    FollowTheDevice();
    const double elapsed = Time::PreciseUnscaled() - std::exchange(m_countedAt, Time::PreciseUnscaled());
    if (m_playing && !m_output->IsSuspended()) m_counted = std::min(m_appended, m_counted + std::max(0.0, elapsed));
}

}  // namespace Engine
