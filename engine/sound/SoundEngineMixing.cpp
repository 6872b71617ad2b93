// Each frame's mix: voices advance, take their controls and bus levels, and reach the device.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/sound/SoundEngineState.h"

namespace Engine {

void SoundEngine::Update(float seconds) {
    if (!m_state) return;
    auto callbacks = m_state->library.TakeCompletions();
    if (!m_state->output->IsSuspended()) {
        // Time goes on while the device is away, so what comes back when it does is where it would have got to.
        const bool heard = m_state->output->KeepConnected(seconds);
        m_state->Advance(seconds, callbacks);
        bool everyChannelTaken = false;
        size_t voices = 0;
        for (const auto& posting : m_state->postings) voices += posting.voices.size();
        // With no more voices than one sound may have channels, none can go beyond its share.
        m_state->countsChannelsOfSounds = voices > kMostChannelsOfASound;
        m_state->channelsOfSound.clear();
        for (const auto& posting : m_state->postings) {
            for (const auto& voice : posting.voices) {
                if (!heard) {
                    voice->Release();
                    // A device opened anew knows none of the buffers of the old one.
                    voice->Bank()->decoded.clear();
                }
                // Unheard, a voice still keeps its time, so one that began while the device was away ends and calls
                // back when it would have.
                everyChannelTaken |= !m_state->Mix(*voice, *posting.object, heard);
            }
        }
        // A silent output has no channels to give.
        if (everyChannelTaken && !m_state->output->IsSilent()) m_state->GiveChannelsToTheLoudest();
        // A video's sound is heard over the faintest of the engine's; one that takes none waits no more.
        for (size_t offers = m_state->output->AwaitingChannel(); offers > 0 && m_state->LetAChannelGo(); --offers)
            m_state->output->OfferChannel();
        if (!heard) {
            for (const auto& bank : m_state->library.Banks()) bank->decoded.clear();
        }
    }
    // Last, as they may post, stop and unload.
    for (const auto& callback : callbacks) Log::Guard(callback);
}

void SoundEngine::State::Advance(float seconds, std::vector<std::function<void()>>& callbacks) {
    const auto report = [&](const Posting& posting, SoundCallbackType type, std::string label) {
        if ((posting.callbackMask & static_cast<uint32_t>(type)) == 0) return;
        const SoundCallbackInfo info{posting.id, posting.object->id, posting.eventName, std::move(label)};
        callbacks.push_back([callback = posting.callback, type, info] { callback(type, info); });
    };

    for (auto& [name, mute] : busMutes) mute.Advance(seconds);
    std::vector<std::string> markers;
    for (Posting& posting : postings) {
        markers.clear();
        for (const auto& voice : posting.voices) {
            if (!voice->IsStopping() && !library.Holds(*voice->Bank())) voice->Stop(kQuickFade);
            voice->Advance(seconds, markers);
        }
        for (std::string& label : markers) report(posting, SoundCallbackType::Marker, std::move(label));
        std::erase_if(posting.voices, [](const auto& voice) { return voice->HasEnded(); });
        if (posting.voices.empty()) report(posting, SoundCallbackType::EndOfEvent, {});
    }
    std::erase_if(postings, [](const Posting& posting) { return posting.voices.empty(); });
}

bool SoundEngine::State::Mix(SoundVoice& voice, const SoundObject& object, bool heard) {
    const SoundBank::Sound& sound = voice.Definition();
    Factors factors = BusFactors(sound.bus);
    ApplyControls(sound.controls, &object, factors);
    const SoundObject::Arrival arrival = Arrive(sound, object);

    int* channelsOfTheSound = countsChannelsOfSounds ? &channelsOfSound[&sound] : nullptr;
    const bool mayTakeChannel =
        heard && (!channelsOfTheSound || voice.HasChannel() || *channelsOfTheSound < kMostChannelsOfASound);
    SoundChannel* channel =
        voice.Mix(*output, sound.volume * factors.volume * arrival.gain, sound.pitch * factors.pitch, mayTakeChannel);
    if (!channel) return !mayTakeChannel || voice.Loudness() == 0;
    if (channelsOfTheSound) ++*channelsOfTheSound;
    channel->SetDirection(arrival.direction);
    const auto& reverbs = library.Declared().reverbs;
    for (int index = 0; index < SoundOutput::kMaxSends; ++index) {
        const bool inUse = index < std::ssize(object.sends);
        const AuxSend send = inUse ? object.sends[index] : AuxSend{};
        const auto reverb = inUse ? reverbs.find(send.busId) : reverbs.end();
        channel->SetSend(index, send.busId, reverb == reverbs.end() ? nullptr : reverb->second, send.amount);
    }
    voice.Feed();
    return true;
}

void SoundEngine::State::GiveChannelsToTheLoudest() {
    std::vector<SoundVoice*> holding;
    std::vector<std::pair<SoundVoice*, const SoundObject*>> waiting;
    for (const Posting& posting : postings) {
        for (const auto& voice : posting.voices) {
            if (voice->HasChannel()) {
                holding.push_back(voice.get());
            } else if (voice->Loudness() > 0 && !HasItsShare(voice->Definition())) {
                waiting.emplace_back(voice.get(), posting.object.get());
            }
        }
    }
    std::ranges::sort(holding, {}, &SoundVoice::Loudness);
    std::ranges::sort(waiting, std::ranges::greater(), [](const auto& entry) { return entry.first->Loudness(); });
    for (const auto& [voice, object] : waiting) {
        SoundVoice* taken = GivingWayTo(*voice, holding);
        if (!taken) continue;
        taken->Release();
        if (countsChannelsOfSounds) --channelsOfSound[&taken->Definition()];
        Mix(*voice, *object);
    }
}

SoundVoice* SoundEngine::State::GivingWayTo(const SoundVoice& voice, std::span<SoundVoice* const> holding) {
    // So much louder, or so much more crowded, that two sounds of about one level or count don't trade places from
    // frame to frame.
    constexpr float kMargin = 2;
    const int own = ChannelsOfItsSound(voice);
    // A voice is heard when it is at least as loud as a copy of a sound that many hold, or far louder than the
    // faintest of a sound with no fewer channels than its own. Either way one copy fewer of the most crowded sound
    // is hardly missed, so that goes first: copies of a sound that floods take nothing from the music or the
    // interface, and a click quieter than they are takes nothing from the quieter music.
    SoundVoice* copy = nullptr;
    bool asLoudAsACopy = false;
    SoundVoice* faint = nullptr;
    int mostCrowded = 0;
    for (SoundVoice* holder : holding) {
        if (!holder->HasChannel()) continue;
        const int channels = ChannelsOfItsSound(*holder);
        if (kMargin * own < channels) {
            asLoudAsACopy |= !(voice.Loudness() < holder->Loudness());
            if (channels > mostCrowded) {
                copy = holder;
                mostCrowded = channels;
            }
        }
        if (!faint && channels >= own && voice.Loudness() > kMargin * holder->Loudness()) faint = holder;
    }
    return copy && (asLoudAsACopy || faint) ? copy : faint;
}

bool SoundEngine::State::LetAChannelGo() {
    // As a voice of the engine's own would take it: from the faintest copy of the sound that holds the most.
    SoundVoice* given = nullptr;
    int mostChannels = 0;
    for (const Posting& posting : postings) {
        for (const auto& voice : posting.voices) {
            if (!voice->HasChannel()) continue;
            const int channels = ChannelsOfItsSound(*voice);
            if (given &&
                (channels < mostChannels || (channels == mostChannels && voice->Loudness() >= given->Loudness())))
                continue;
            given = voice.get();
            mostChannels = channels;
        }
    }
    if (given) given->Release();
    return given;
}

int SoundEngine::State::ChannelsOfItsSound(const SoundVoice& voice) {
    return countsChannelsOfSounds ? channelsOfSound[&voice.Definition()] : 0;
}

bool SoundEngine::State::HasItsShare(const SoundBank::Sound& sound) {
    return countsChannelsOfSounds && channelsOfSound[&sound] >= kMostChannelsOfASound;
}

SoundObject::Arrival SoundEngine::State::Arrive(const SoundBank::Sound& sound, const SoundObject& object) const {
    SoundObject::Arrival loudest;
    for (const SoundObjectId id : object.listeners ? *object.listeners : defaultListeners) {
        const auto listener = objects.find(id);
        if (listener == objects.end()) continue;

        SoundObject::Arrival arrival{1, {}};
        if (sound.farDistance > 0)
            arrival = object.ArrivalAt(listener->second->poses.front(), sound.nearDistance, sound.farDistance);
        if (const auto volume = object.listenerVolumes.find(id); volume != object.listenerVolumes.end())
            arrival.gain *= volume->second;
        if (arrival.gain > loudest.gain) loudest = arrival;
    }
    return loudest;
}

void SoundEngine::State::ApplyControls(const std::vector<SoundBank::Control>& controls, const SoundObject* object,
                                       Factors& factors) const {
    for (const auto& control : controls) {
        float value = 0;
        const auto take = [&](const auto& values) {
            const auto found = values.find(control.parameter);
            if (found != values.end()) value = found->second;
            return found != values.end();
        };
        if (!(object && take(object->parameters)) && !take(parameters)) take(library.Declared().parameters);
        (control.target == SoundBank::Control::Target::Volume ? factors.volume : factors.pitch) *=
            control.FactorAt(value);
    }
}

SoundEngine::State::Factors SoundEngine::State::BusFactors(const std::string& first) const {
    Factors factors;
    ClimbBuses(first, [&](const std::string& name, const SoundBank::Bus* bus) {
        if (const auto mute = busMutes.find(name); mute != busMutes.end()) factors.volume *= mute->second.Level();
        if (!bus) return;
        factors.volume *= bus->isBackgroundMusic && backgroundMusicMuted ? 0 : bus->volume;
        ApplyControls(bus->controls, nullptr, factors);
    });
    return factors;
}

}  // namespace Engine
