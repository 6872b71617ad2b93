#pragma once

#include <random>
#include <span>

#include "engine/sound/SoundLibrary.h"
#include "engine/sound/SoundObject.h"

namespace Engine {

/// All that a started SoundEngine has. For its own sources only.
struct SoundEngine::State {
    template <class T>
    using ByName = SoundLibrary::ByName<T>;

    struct Posting {
        PlayingId id = 0;
        std::string eventName;
        std::shared_ptr<SoundObject> object;
        uint32_t callbackMask = 0;
        SoundCallback callback;
        std::vector<std::unique_ptr<SoundVoice>> voices;
    };

    /// What a sound's volume and pitch are multiplied by.
    struct Factors {
        float volume = 1;
        float pitch = 1;
    };

    /// Seconds; just long enough not to click.
    static constexpr float kQuickFade = 0.1f;

    explicit State(FileOpener opener) : library(std::move(opener)) {}

    // Choosing and steering sounds: SoundEngineEvents.cpp.
    void Perform(const SoundBank::Action& action, const std::shared_ptr<LoadedSoundBank>& bank, Posting& posting);
    const SoundBank::Variant* Choose(const SoundBank::Sound& sound, const SoundObject& object) const;
    std::unique_ptr<SoundVoice> MakeVoice(const std::shared_ptr<LoadedSoundBank>& bank, const SoundBank::Sound& sound,
                                          const SoundObject& object, bool loops, float fadeIn);
    void ChooseLoopsAgain();
    bool Accepts(std::string_view group, std::string_view value, bool isSwitch) const;
    void StopVoices(float fade, const std::function<bool(const Posting&, const SoundVoice&)>& matches);

    // The frame: SoundEngineMixing.cpp.
    void Advance(float seconds, std::vector<std::function<void()>>& callbacks);
    /// False when the voice would be heard but found no channel free. One whose sound has its share of channels waits,
    /// and while the device is away, none takes one.
    bool Mix(SoundVoice& voice, const SoundObject& object, bool heard = true);
    /// With every channel taken, hands those of the faintest voices to the loudest that have none.
    void GiveChannelsToTheLoudest();
    /// Of the voices that hold a channel, faintest first, the one that gives it up for `voice`, if any.
    SoundVoice* GivingWayTo(const SoundVoice& voice, std::span<SoundVoice* const> holding);
    /// For a voice that plays outside the engine, a video's, which found every channel taken. False when it holds none.
    bool LetAChannelGo();
    /// Whether as many of its voices as may hold a channel hold one this frame.
    bool HasItsShare(const SoundBank::Sound& sound);
    /// How many voices of the voice's sound hold a channel this frame; 0 while they aren't counted.
    int ChannelsOfItsSound(const SoundVoice& voice);
    SoundObject::Arrival Arrive(const SoundBank::Sound& sound, const SoundObject& object) const;
    void ApplyControls(const std::vector<SoundBank::Control>& controls, const SoundObject* object,
                       Factors& factors) const;
    Factors BusFactors(const std::string& first) const;

    /// Calls `visit` with a bus's name and its declaration, if any, and then likewise for each bus above it.
    void ClimbBuses(const std::string& first, auto visit) const {
        // Buses come from several banks, so no one file can rule out a ring. A chain without one passes each declared
        // bus at most once, and then at most one that is not declared.
        const std::size_t longest = library.Declared().buses.size() + 1;
        const std::string* name = &first;
        for (std::size_t depth = 0; depth < longest && !name->empty(); ++depth) {
            const auto found = library.Declared().buses.find(*name);
            const SoundBank::Bus* bus = found == library.Declared().buses.end() ? nullptr : found->second;
            visit(*name, bus);
            if (!bus) return;
            name = &bus->parent;
        }
    }

    /// First, so that it outlives every channel and buffer.
    std::shared_ptr<SoundOutput> output = SoundOutput::Shared();
    SoundLibrary library;

    std::unordered_map<SoundObjectId, std::shared_ptr<SoundObject>> objects;
    std::vector<SoundObjectId> defaultListeners;
    std::vector<Posting> postings;
    PlayingId lastPlayingId = 0;
    /// Counted afresh in every mix, and only when a sound could have more voices than its share.
    bool countsChannelsOfSounds = false;
    std::unordered_map<const SoundBank::Sound*, int> channelsOfSound;

    ByName<std::string> states;
    ByName<float> parameters;
    ByName<SoundFade> busMutes;
    bool backgroundMusicMuted = false;
    /// Its own, so that whether sounds play has no bearing on the game's numbers.
    std::minstd_rand random;
};

template <class Change>
SoundResult SoundEngine::ChangeObject(SoundObjectId object, Change change) {
    if (!m_state) return SoundResult::NotInitialised;
    const auto found = m_state->objects.find(object);
    if (found == m_state->objects.end()) return SoundResult::ObjectNotRegistered;
    change(*found->second);
    return SoundResult::Success;
}

}  // namespace Engine
