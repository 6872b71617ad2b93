/*
 * Streams samples to a sound channel, or measures them against a clock while there is none.
 * `m_appended` is the seconds handed in, `m_counted` the seconds the clock has let pass, and
 * `m_unheard` the samples kept for a later channel. `CatchUp` brings channel and clock up to date,
 * and runs before playing, pausing, appending or asking what is queued.
 */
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

PcmVoice::~PcmVoice() {
    // The waiting request holds a callback with `this`, so it must be withdrawn before the voice
    // is gone.
    m_output->StopAwaitingChannel(this);
}

void PcmVoice::Append(std::span<const int16_t> samples) {
    // Cuts off an incomplete frame, so the channels cannot swap places: 5 samples in stereo become
    // 4.
    samples = samples.first(samples.size() - samples.size() % m_channels);
    if (samples.empty()) return;

    CatchUp();
    m_appended += static_cast<double>(samples.size()) / m_channels / m_sampleRate;
    if (!m_channel) {
        // A silent output that is there has no channel to give, ever.
        if (m_output->IsSilent() && m_output->IsConnected()) return;
        m_unheard.insert(m_unheard.end(), samples.begin(), samples.end());
        return ForgetWhatIsPast();
    }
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
    // Comes before `m_playing` changes, so that the time up to the pause still counts as played.
    CatchUp();
    m_playing = false;
    m_output->StopAwaitingChannel(this);
    if (m_channel) m_channel->Pause();
}

void PcmVoice::Clear() {
    m_appended = m_counted = 0;
    m_unheard.clear();
    m_channel.reset();
    FollowTheDevice();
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
        // What it held is lost with the device, which may have stopped it already; the clock counts on.
        m_channel.reset();
    } else if (!m_channel && m_output->IsConnected() && !m_output->IsSilent()) {
        TakeChannel();
    }
}

void PcmVoice::TakeChannel() {
    m_channel = SoundChannel::Take(*m_output);
    if (!m_channel) {
        // Every channel is taken: the sound engine gives up one of its faintest.
        if (m_playing && m_volume > 0) m_output->AwaitChannel(this, [this] { TakeChannel(); });
        return;
    }
    m_output->StopAwaitingChannel(this);
    SetVolume(m_volume);
    ForgetWhatIsPast();
    // What was lost with a device that went is heard as silence, so that what follows comes when it is due.
    const double lost = m_appended - static_cast<double>(m_unheard.size()) / m_channels / m_sampleRate - m_counted;
    std::vector<int16_t> due(static_cast<size_t>(std::max(0.0, lost) * m_sampleRate) * m_channels);
    due.insert(due.end(), m_unheard.begin(), m_unheard.end());
    m_unheard = {};
    if (due.empty()) return;
    m_channel->Enqueue(std::make_shared<SoundBuffer>(due, m_channels, m_sampleRate));
    if (m_playing) m_channel->KeepPlaying();
}

void PcmVoice::ForgetWhatIsPast() {
    const double kept = static_cast<double>(m_unheard.size()) / m_channels / m_sampleRate;
    // With 10 s appended and 3 s kept, the kept part starts at 7 s; a clock at 8 s drops its first
    // second.
    const double past = std::min(kept, m_counted - (m_appended - kept));
    if (past <= 0) return;
    const auto frames = static_cast<size_t>(past * m_sampleRate);
    m_unheard.erase(m_unheard.begin(), m_unheard.begin() + static_cast<std::ptrdiff_t>(frames * m_channels));
}

void PcmVoice::CatchUp() {
    FollowTheDevice();
    const double elapsed = Time::PreciseUnscaled() - std::exchange(m_countedAt, Time::PreciseUnscaled());
    // The clock stops at `m_appended`, so running dry does not eat into samples that come later.
    if (m_playing && !m_output->IsSuspended()) m_counted = std::min(m_appended, m_counted + std::max(0.0, elapsed));
}

}  // namespace Engine
