#include "engine/sound/SoundOutput.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/StandardErrorCapture.h"
#include "engine/sound/OpenAl.h"
#include "engine/system/Settings.h"
#include "engine/system/Window.h"

namespace Engine {
namespace {

constexpr double kRetrySeconds = 2;

}  // namespace

std::shared_ptr<SoundOutput> SoundOutput::Shared() {
    static std::weak_ptr<SoundOutput> shared;
    auto output = shared.lock();
    if (!output) shared = output = std::shared_ptr<SoundOutput>(new SoundOutput);
    return output;
}

SoundOutput::SoundOutput() {
    const bool onDisplay = Window::Current() && !Window::Current()->IsOffscreen();
    const std::string mode = Settings::Text("sound.output", onDisplay ? "device" : "silent");
    if (mode == "silent") return;
    {
        // The device's libraries say what they tried on standard error, some ten lines on a machine without sound:
        // they are for the log, not for a player's terminal.
        StandardErrorCapture said;
        Open(mode == "capture");
        for (const std::string& line : said.Take()) Log::Info("Sound device: {}", line);
    }
    if (!IsSilent()) return;
    Log::Warning("There is no sound device, so the game will be silent");
    // Asked for again now and then, as one that has gone is: it may only be plugged in or started later.
    if (mode == "device") {
        m_connected = false;
        m_untilRetry = kRetrySeconds;
    }
}

void SoundOutput::Open(bool capture) {
    m_device = capture ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr);
    if (!m_device) return;

    m_attributes = {ALC_MAX_AUXILIARY_SENDS, kMaxSends};
    if (capture) {
        m_attributes.insert(m_attributes.end(), {ALC_FREQUENCY, kCaptureRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                                 ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT});
    }
    m_attributes.push_back(0);
    ALCcontext* context = alcCreateContext(m_device, m_attributes.data());
    if (!context) return;

    alcMakeContextCurrent(context);
    m_context = context;
    m_captures = capture;
    // Each emitter has listeners of its own, so distances are worked out before the mixer sees them.
    alDistanceModel(AL_NONE);
    alGenFilters(1, &m_sendFilter);
    alFilteri(m_sendFilter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
}

SoundOutput::~SoundOutput() {
    Close();
}

void SoundOutput::DropSpareSources() {
    for (const Source& source : m_spareSources) {
        alDeleteSources(1, &source.name);
        std::erase(m_sources, source.name);
    }
    m_spareSources.clear();
}

void SoundOutput::Close() {
    if (m_context) {
        DropSpareSources();
        for (const auto& [id, room] : m_slots) alDeleteAuxiliaryEffectSlots(1, &room.first);
        m_slots.clear();
        alDeleteFilters(1, &m_sendFilter);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(m_context));
    }
    if (m_device) alcCloseDevice(m_device);
    m_device = nullptr;
    m_context = nullptr;
    m_sources.clear();
}

bool SoundOutput::DeviceIsConnected() const {
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(m_device, ALC_CONNECTED, 1, &connected);
    return connected == ALC_TRUE;
}

bool SoundOutput::ComeBack() {
    // What the device's libraries say of each try would fill the terminal; the log has said it has gone.
    StandardErrorCapture said;
    if (!m_captures && m_device && alcResetDeviceSOFT(m_device, m_attributes.data()) && DeviceIsConnected())
        return true;
    // Opened anew, it knows none of the old names: every channel and buffer must have gone first.
    DropSpareSources();
    if (s_liveObjects > 0) return false;
    const bool capture = m_captures;
    Close();
    Open(capture);
    said.Take();
    return !IsSilent() && (capture || DeviceIsConnected());
}

void SoundOutput::SetSuspended(bool suspended) {
    m_suspended = suspended;
    if (IsSilent() || m_captures) return;
    suspended ? alcDevicePauseSOFT(m_device) : alcDeviceResumeSOFT(m_device);
}

bool SoundOutput::KeepConnected(double seconds) {
    if (IsSilent() && m_connected) return true;
    bool connected = false;
    if (m_captures) {
        connected = m_captureConnected && (m_connected || ComeBack());
    } else if (m_connected) {
        connected = DeviceIsConnected();
    } else if ((m_untilRetry -= seconds) <= 0) {
        m_untilRetry = kRetrySeconds;
        connected = ComeBack();
    }
    if (connected == m_connected) return connected;
    m_connected = connected;
    m_untilRetry = kRetrySeconds;
    connected ? Log::Info("The sound device is back")
              : Log::Warning("The sound device has gone, so the game is silent");
    return connected;
}

void SoundOutput::SetCaptureConnected(bool connected) {
    if (!m_captures) throw std::logic_error("The sound output is not set to capture");
    m_captureConnected = connected;
}

std::vector<float> SoundOutput::Render(double seconds) {
    if (!m_captures) throw std::logic_error("The sound output is not set to capture");
    const auto frames = static_cast<ALCsizei>(std::lrint(seconds * kCaptureRate));
    std::vector<float> samples(size_t{2} * frames);
    for (const unsigned source : m_sources) {
        if (!m_captureConnected && source) alSourceStop(source);
    }
    if (!m_suspended && m_captureConnected) alcRenderSamplesSOFT(m_device, samples.data(), frames);
    return samples;
}

void SoundOutput::AwaitChannel(const void* key, std::function<void()> take) {
    if (std::ranges::find(m_awaiting, key, &decltype(m_awaiting)::value_type::first) == m_awaiting.end())
        m_awaiting.emplace_back(key, std::move(take));
}

void SoundOutput::StopAwaitingChannel(const void* key) {
    std::erase_if(m_awaiting, [&](const auto& waiting) { return waiting.first == key; });
}

void SoundOutput::OfferChannel() {
    // Taking it, the first stops waiting; a copy, as that erases the entry.
    if (!m_awaiting.empty()) std::function<void()>(m_awaiting.front().second)();
}

unsigned SoundOutput::TakeSource() {
    if (IsSilent()) return 0;

    const auto idle = std::ranges::find_if(m_spareSources, [](const Source& source) {
        ALint state = 0;
        alGetSourcei(source.name, AL_SOURCE_STATE, &state);
        return state != AL_PLAYING;
    });
    ALuint name = 0;
    if (idle != m_spareSources.end()) {
        name = idle->name;
        alSourcei(name, AL_BUFFER, 0);
        m_spareSources.erase(idle);
    } else if (std::ssize(m_sources) < kMaxChannels) {
        alGenSources(1, &name);
        // A device may refuse more than a few; each refusal takes a place, so it is not asked for ever.
        m_sources.push_back(name);
    }
    return name;
}

void SoundOutput::GiveBack(Source source) {
    m_spareSources.push_back(std::move(source));
}

unsigned SoundOutput::SlotFor(int id, const Reverb& reverb) {
    auto& [slot, room] = m_slots[id];
    if (slot && room == reverb) return slot;
    // A bank loaded later may declare the room afresh; the sends into it stay, and hear the new one.
    if (!slot) alGenAuxiliaryEffectSlots(1, &slot);
    room = reverb;

    ALuint effect = 0;
    alGenEffects(1, &effect);
    alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    alEffectf(effect, AL_REVERB_DECAY_TIME,
              std::clamp(reverb.decaySeconds, AL_REVERB_MIN_DECAY_TIME, AL_REVERB_MAX_DECAY_TIME));
    alEffectf(effect, AL_REVERB_GAIN, std::clamp(reverb.gain, 0.0f, 1.0f));
    alEffectf(effect, AL_REVERB_GAINHF, std::clamp(reverb.brightness, 0.0f, 1.0f));
    alAuxiliaryEffectSloti(slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    alDeleteEffects(1, &effect);
    return slot;
}

}  // namespace Engine
