/*
 * Turns references by name into calls on AudioManager, or on EmitterManager for auxiliary buses,
 * once IsValid() has passed. Events first pick their channel from the prefix of their name, and
 * sound effects may then get a suffix for the player's own variant. A bank reference with finish
 * events also keeps a list of the sources that hold the bank, shared by its copies: Load() adds to
 * it, Unload() takes from it, and the callback of a background load reads it to decide whether,
 * and from which source, the events are posted.
 */
#include "client/audio/AudioReferences.h"

#include <algorithm>

#include "client/audio/BankManager.h"
#include "client/audio/EmitterManager.h"
#include "client/audio/SoundHost.h"
#include "engine/scene/Fields.h"

namespace Melvane {

// The prefix is matched with its case and underscore: "Music_Town" is music and "Vo_Hello" is
// voice, while "vo_Hello" or "Music" falls through to sound.
AudioChannel ChannelOf(std::string_view eventName) {
    if (eventName.starts_with("Music_")) return AudioChannel::Music;
    return eventName.starts_with("Vo_") ? AudioChannel::Voice : AudioChannel::Sound;
}

// "Step" becomes "Step_PC" under player control. An empty name stays empty, so that no event
// called just "_PC" is ever asked for.
std::string SoundVariant(std::string_view eventName, bool playerControl) {
    return std::string(eventName) + (playerControl && !eventName.empty() ? "_PC" : "");
}

void AudioBaseType::SetupReference(std::string objectName, int id, const Guid& guid) {
    name = std::move(objectName);
    valueGuid = guid;
    ID = id;
}

// Not virtual: each derived version calls its base's first and then adds its own fields, and a
// call through a base reference would leave the derived fields out.
void AudioBaseType::Reflect(Engine::Fields& fields) {
    fields("valueGuid", valueGuid);
    fields("ID", ID);
    fields("name", name);
}

bool AudioBaseGroupType::Equals(const AudioBaseType& other) const {
    // The cast gives null for an object without a group, which makes the two unequal. The guids
    // take no part in the comparison.
    const auto* same = dynamic_cast<const AudioBaseGroupType*>(&other);
    return same && AudioBaseType::Equals(other) && groupID == same->groupID && groupName == same->groupName;
}

void AudioBaseGroupType::SetupGroupReference(std::string objectGroupName, int id, const Guid& guid) {
    groupName = std::move(objectGroupName);
    groupGuid = guid;
    groupID = id;
}

void AudioBaseGroupType::Reflect(Engine::Fields& fields) {
    AudioBaseType::Reflect(fields);
    fields("groupGuid", groupGuid);
    fields("groupID", groupID);
    fields("groupName", groupName);
}

void AudioEventRef::Post(AudioObject soundSource, AudioTriggerSource trigger, bool playerControl) const {
    if (!IsValid()) return;
    switch (ChannelOf(name)) {
        case AudioChannel::Music:
            return AudioManager::PlayMusic(name, soundSource, trigger);
        case AudioChannel::Voice:
            return AudioManager::PlayVoice(name, soundSource, trigger);
        case AudioChannel::Sound:
            return AudioManager::PlaySound(SoundVariant(name, playerControl), soundSource, trigger);
    }
}

// Needs the same `playerControl` as the Post() that started the sound: "Step_PC" is another event
// than "Step". Mind that StopVoice() takes the fade before the source and StopSound() after it.
void AudioEventRef::Stop(AudioObject soundSource, float fadeOutTime, AudioTriggerSource trigger,
                         bool playerControl) const {
    if (!IsValid()) return;
    switch (ChannelOf(name)) {
        case AudioChannel::Music:
            return;
        case AudioChannel::Voice:
            return AudioManager::StopVoice(name, fadeOutTime, soundSource, trigger);
        case AudioChannel::Sound:
            return AudioManager::StopSound(SoundVariant(name, playerControl), soundSource, fadeOutTime, trigger);
    }
}

bool AudioEventRefExt::Equals(const AudioBaseType& other) const {
    const auto* same = dynamic_cast<const AudioEventRefExt*>(&other);
    return same && AudioEventRef::Equals(other) && StopOnDisable == same->StopOnDisable &&
           FadeOutTime == same->FadeOutTime;
}

void AudioEventRefExt::StopIfAsked(AudioObject soundSource, AudioTriggerSource trigger, bool playerControl) const {
    // For a music event this does nothing even when `StopOnDisable` is set, as Stop() passes over
    // that channel.
    if (StopOnDisable) Stop(soundSource, FadeOutTime, trigger, playerControl);
}

void AudioEventRefExt::Reflect(Engine::Fields& fields) {
    AudioEventRef::Reflect(fields);
    fields("StopOnDisable", StopOnDisable);
    fields("FadeOutTime", FadeOutTime);
}

bool AuxBusRefExt::Equals(const AudioBaseType& other) const {
    const auto* same = dynamic_cast<const AuxBusRefExt*>(&other);
    return same && AuxBusRef::Equals(other) && SendAmount == same->SendAmount;
}

void AuxBusRefExt::Set() const {
    // The pointer and the 1 describe a list that holds just this reference.
    if (IsValid()) EmitterManager::AddAuxBuses({this, 1});
}

void AuxBusRefExt::Reset() const {
    if (IsValid()) EmitterManager::RemoveAuxBus(*this);
}

void AuxBusRefExt::Reflect(Engine::Fields& fields) {
    AuxBusRef::Reflect(fields);
    fields("SendAmount", SendAmount);
}

void BankRef::Load(AudioObject source, AudioTriggerSource trigger) const {
    if (IsValid()) AudioManager::LoadBank(name, {}, source, trigger);
}

void BankRef::Unload(AudioObject source, AudioTriggerSource trigger) const {
    // The `true` asks for a counted release: in BankManager a count of 3 falls to 2 and the bank
    // stays loaded.
    if (IsValid()) AudioManager::UnloadBank(name, true, {}, source, trigger);
}

bool BankRefExt::Equals(const AudioBaseType& other) const {
    const auto* same = dynamic_cast<const BankRefExt*>(&other);
    // The events are compared pair by pair, so the same ones in another order make the references
    // unequal.
    return same && BankRef::Equals(other) && UnloadOnDisable == same->UnloadOnDisable &&
           std::ranges::equal(LoadFinishEvents, same->LoadFinishEvents, &AudioEventRef::Equals);
}

void BankRefExt::Load(AudioObject source, AudioTriggerSource trigger) const {
    if (LoadFinishEvents.empty() || !IsValid()) return BankRef::Load(source, trigger);
    // Sources destroyed without an Unload() are cleared out here, so they don't pile up. The list
    // sits behind a pointer, which is why a const method can change it.
    std::erase_if(*m_holds, &Hold::Gone);
    // Added before the load is requested, so that the callback finds it however soon it runs. The
    // flag tells a load asked for without a source, which never counts as gone, from one whose
    // source has since been destroyed.
    m_holds->push_back({source, static_cast<bool>(source)});
    // The bank may have failed, or have been released again before the load was reported: a component that is
    // disabled at once gives back its bank then. Its events would be missing, or follow nothing, or, when it was
    // taken again at once, sound a second time beside those of the load that holds it now. Where another holder
    // keeps the bank, the component's own letting go, or the end of its object, still ends them: they would sound on
    // a disabled object, or on the global emitter for the rest of the run. A source that shares the component's
    // trigger and still holds the bank hears them in place of the one that left.
    const auto postEvents = [bank = name, events = LoadFinishEvents, trigger, holds = std::weak_ptr(m_holds),
                             releases = BankManager::ReleaseCount(name)] {
        // The callback has its own copies of the name and events but only a weak pointer to the
        // list, so it can outlive the reference. Once the last copy of that is gone, it posts
        // nothing.
        const auto held = holds.lock();
        // If the count was 2 at the request and the bank was released since, it is now 3 and this
        // callback stays silent, even though a later load may have brought the bank back.
        if (!held || !Sound().IsBankLoaded(bank) || BankManager::ReleaseCount(bank) != releases) return;
        const auto holder = std::ranges::find_if_not(*held, &Hold::Gone);
        if (holder == held->end()) return;
        // Copied out of the list, since a change to the list while the events are posted would
        // invalidate the iterator.
        const AudioObject source = holder->source;
        for (const AudioEventRef& event : events) event.Post(source, trigger);
    };
    AudioManager::LoadBank(name, postEvents, source, trigger);
}

void BankRefExt::Unload(AudioObject source, AudioTriggerSource trigger) const {
    if (!IsValid()) return;
    // A source that never took the bank through this reference lets go for all of them.
    const auto own = std::ranges::find(*m_holds, source, &Hold::source);
    if (own == m_holds->end()) {
        m_holds->clear();
    } else {
        // Removes one hold only: a source that took the bank twice stays listed until its second
        // release.
        m_holds->erase(own);
    }
    // With `UseCounter` off, BankManager unloads the bank at once, even if its count is 3.
    AudioManager::UnloadBank(name, UseCounter, {}, source, trigger);
}

void BankRefExt::Reflect(Engine::Fields& fields) {
    BankRef::Reflect(fields);
    fields("LoadFinishEvents", LoadFinishEvents);
    fields("UnloadOnDisable", UnloadOnDisable);
    fields("UseCounter", UseCounter);
}

void RTPCRef::SetValue(float value, AudioObject object, AudioTriggerSource trigger) const {
    if (IsValid()) AudioManager::SetRTPCValue(name, value, object, trigger);
}

void StateRef::SetValue(AudioObject source, AudioTriggerSource trigger) const {
    // For groups IsValid() also wants a `groupID` other than 0, though the call itself goes by the
    // two names.
    if (IsValid()) AudioManager::SetState(groupName, name, source, trigger);
}

bool StateRefExt::Equals(const AudioBaseType& other) const {
    const auto* same = dynamic_cast<const StateRefExt*>(&other);
    return same && StateRef::Equals(other) && ResetOnDisable == same->ResetOnDisable;
}

void StateRefExt::Reset(AudioObject source, AudioTriggerSource trigger) const {
    // Only the group is passed on, so nothing here checks that the state this reference set is
    // still the current one.
    if (IsValid()) AudioManager::ResetLastState(groupName, source, trigger);
}

void StateRefExt::Reflect(Engine::Fields& fields) {
    StateRef::Reflect(fields);
    fields("ResetOnDisable", ResetOnDisable);
}

void SwitchRef::SetValue(AudioObject object, AudioTriggerSource trigger) const {
    // The group goes first: for "Surface/Wood" the call gets "Surface" and then "Wood". Both are
    // strings, so a swap would compile.
    if (IsValid()) AudioManager::SetSwitch(groupName, name, object, trigger);
}

void TriggerRef::Post(AudioObject object, AudioTriggerSource trigger) const {
    // `name` is what gets posted; `trigger` only says what caused the call.
    if (IsValid()) AudioManager::PostTrigger(name, object, trigger);
}

}  // namespace Melvane
