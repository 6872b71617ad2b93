#include "engine/sound/SoundVoice.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

constexpr double kLongestDecodedClip = 6;
/// Enough to play through the long frames of a scene load.
constexpr double kStreamAhead = 2;
constexpr double kStreamPiece = 0.25;
constexpr float kInaudible = 1e-4f;
constexpr float kLowestPitch = 0.125f;
constexpr float kHighestPitch = 8;
constexpr int kMostRoundsInAFrame = 16;

}  // namespace

SoundVoice::SoundVoice(std::shared_ptr<LoadedSoundBank> bank, const Sound& sound, const SoundBank::Variant* variant,
                       const SoundBank::Clip* clip, bool loops, float fadeIn)
    : m_bank(std::move(bank)), m_sound(&sound), m_variant(variant), m_clip(clip), m_loops(loops) {
    if (clip || loops) m_life.MoveTo(1, fadeIn);
}

void SoundVoice::ContinueFrom(SoundVoice& other) {
    other.m_reportsMarkers = false;
    // Its time goes on from the first frame, as the other's does: waiting for a first mix of its own, it would fall a
    // frame behind at every change, and stand still while changes come faster than frames.
    m_started = other.m_started;
    m_pause = other.m_pause;
    m_position = other.m_position;
    if (!m_clip) return;
    m_position = std::fmod(m_position, m_clip->seconds);
    m_nextMarker =
        std::ranges::count_if(m_clip->markers, [&](const auto& marker) { return marker.seconds < m_position; });
}

void SoundVoice::Advance(float seconds, std::vector<std::string>& markers) {
    if (!m_started || HasEnded()) return;
    const bool wasHeld = m_pause.IsClosed();
    m_life.Advance(seconds);
    m_pause.Advance(seconds);
    if (wasHeld) return;
    // A silence keeps time too, so that a layer which comes in later is in step with the rest.
    m_position += seconds * m_pitch;
    if (!m_clip) return;

    const auto passMarkers = [&](double until) {
        for (; m_nextMarker < m_clip->markers.size() && m_clip->markers[m_nextMarker].seconds <= until;
             ++m_nextMarker) {
            if (m_reportsMarkers) markers.push_back(m_clip->markers[m_nextMarker].label);
        }
    };
    passMarkers(std::min(m_position, m_clip->seconds));
    if (m_position < m_clip->seconds) return;

    if (m_loops) {
        // A long frame may hold whole rounds, each of which passes every marker; of more than
        // kMostRoundsInAFrame, the last only.
        const double rounds = m_clip->seconds > 0 ? std::floor(m_position / m_clip->seconds) : 0;
        for (double round = std::max(1.0, rounds - kMostRoundsInAFrame); round < rounds && m_reportsMarkers; ++round) {
            for (const auto& marker : m_clip->markers) markers.push_back(marker.label);
        }
        m_position = std::fmod(m_position, m_clip->seconds);
        m_nextMarker = 0;
        passMarkers(m_position);
        return;
    }
    // The device runs a little behind this clock.
    if (m_channel) m_channel->PlayOut();
    Stop(0);
}

SoundChannel* SoundVoice::Mix(SoundOutput& output, float gain, float pitch, bool mayTakeChannel) {
    m_started = true;
    m_pitch = pitch > kLowestPitch ? std::min(pitch, kHighestPitch) : kLowestPitch;
    gain *= m_life.Level() * m_pause.Level();
    m_loudness = 0;
    if (!m_clip || !(gain > kInaudible)) {
        Release();
        return nullptr;
    }
    m_loudness = gain;

    if (!m_channel && mayTakeChannel) {
        m_channel = SoundChannel::Take(output);
        m_fed = false;
    }
    if (!m_channel) return nullptr;
    m_channel->SetGain(gain);
    m_channel->SetPitch(m_pitch);
    return m_channel.get();
}

void SoundVoice::Release() {
    m_channel.reset();
    m_decoder.reset();
}

void SoundVoice::Feed() {
    if (!std::exchange(m_fed, true)) Start();
    if (m_decoder) Refill();
}

void SoundVoice::Start() {
    if (m_clip->seconds > kLongestDecodedClip) {
        m_decoder = std::make_unique<SoundDecoder>(m_clip->file);
        m_decoder->Seek(m_position);
        return;
    }
    auto& buffer = m_bank->decoded[m_clip];
    if (!buffer) {
        SoundDecoder decoder(m_clip->file);
        buffer = std::make_shared<SoundBuffer>(decoder.Read(m_clip->seconds), decoder.Channels(), decoder.Rate());
    }
    m_channel->Play(buffer, m_loops, m_position);
}

void SoundVoice::Refill() {
    for (double queued = m_channel->QueuedSeconds(); queued < kStreamAhead; queued += kStreamPiece) {
        std::vector<int16_t> samples = m_decoder->Read(kStreamPiece);
        if (samples.empty() && m_loops) {
            m_decoder->Seek(0);
            samples = m_decoder->Read(kStreamPiece);
        }
        if (samples.empty()) break;
        m_channel->Enqueue(std::make_shared<SoundBuffer>(samples, m_decoder->Channels(), m_decoder->Rate()));
    }
    m_channel->KeepPlaying();
}

}  // namespace Engine
