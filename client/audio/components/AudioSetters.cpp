/*
 * Applies settings of the sound when a component is activated and undoes or replaces them when it
 * is deactivated. States, music and global sends are shared by the whole game, so an
 * `ActivationHolds` lets only the first activation and the last deactivation through. Switches,
 * banks and triggers have no such count and are passed on at every call, with the source that came
 * with it.
 */
#include "client/audio/components/AudioSetters.h"

#include "client/audio/EmitterManager.h"
#include "client/audio/MvEngineHelper.h"
#include "engine/scene/Fields.h"

namespace Melvane::Components {

const Engine::ComponentClass<SetState> kSetState;
const Engine::ComponentClass<SetSwitch> kSetSwitch;
const Engine::ComponentClass<LoadBank> kLoadBank;
const Engine::ComponentClass<MusicSwitch> kMusicSwitch;
const Engine::ComponentClass<GlobalAuxSend> kGlobalAuxSend;

void SetState::Reflect(Engine::Fields& fields) {
    MvPhysicsHandler::Reflect(fields);
    fields("OnStates", OnStates);
    fields("OffStates", OffStates);
}

void SetState::Activate(AudioObject source) {
    // With two walkers the count goes 0, 1, 2, 1, 0: the states are set at the first step and
    // undone at the last, and the two in between return here.
    if (!m_holds.Take()) return;
    for (const StateRef& state : OnStates) state.SetValue(source, AudioTriggerSource::SetState);
}

void SetState::Deactivate(AudioObject source) {
    if (!m_holds.Give()) return;
    for (const StateRefExt& state : OnStates) {
        if (state.ResetOnDisable) state.Reset(source, AudioTriggerSource::SetState);
    }
    // Comes last, so that where a reset touched the same state, the value from `OffStates` stands.
    for (const StateRef& state : OffStates) state.SetValue(source, AudioTriggerSource::SetState);
}

void SetSwitch::SetSwitches(const std::vector<SwitchRef>& switches, AudioObject object) {
    // Needs no hold, because a switch is set on the one object given.
    for (const SwitchRef& value : switches) value.SetValue(object, AudioTriggerSource::SetSwitch);
}

void SetSwitch::Reflect(Engine::Fields& fields) {
    MvPhysicsHandler::Reflect(fields);
    fields("OnSwitches", OnSwitches);
    fields("OffSwitches", OffSwitches);
}

void LoadBank::Reflect(Engine::Fields& fields) {
    AudioEmitter3D::Reflect(fields);
    fields("Banks", Banks);
}

void LoadBank::Activate(AudioObject source) {
    for (const BankRefExt& bank : Banks) bank.Load(source, AudioTriggerSource::LoadBank);
}

void LoadBank::Deactivate(AudioObject source) {
    for (const BankRefExt& bank : Banks) {
        // A bank without `UnloadOnDisable` stays loaded after the component is done with it.
        if (bank.UnloadOnDisable) bank.Unload(source, AudioTriggerSource::LoadBank);
    }
}

void MusicSwitch::Reflect(Engine::Fields& fields) {
    MvPhysicsHandler::Reflect(fields);
    fields("PlayLastMusic", PlayLastMusic);
    fields("OnMusic", OnMusic);
    fields("OffMusic", OffMusic);
    fields("OnTrigger", OnTrigger);
    fields("OffTrigger", OffTrigger);
}

void MusicSwitch::Activate(AudioObject source) {
    if (m_musicHolds.Take()) OnMusic.Post(source, AudioTriggerSource::MusicSwitch);
    OnTrigger.Post(source, AudioTriggerSource::MusicSwitch);
}

void MusicSwitch::Deactivate(AudioObject source) {
    // Asked once and kept, since each call to `Give` takes one activation off the count.
    const bool lastOut = m_musicHolds.Give();
    if (lastOut && PlayLastMusic) {
        AudioManager::PlayLastMusic(source, AudioTriggerSource::MusicSwitch);
    } else if (lastOut) {
        OffMusic.Post(source, AudioTriggerSource::MusicSwitch);
    }
    OffTrigger.Post(source, AudioTriggerSource::MusicSwitch);
}

void GlobalAuxSend::Reflect(Engine::Fields& fields) {
    MvPhysicsHandler::Reflect(fields);
    fields("AuxBuses", AuxBuses);
}

void GlobalAuxSend::Activate(AudioObject /*source*/) {
    // The empty list is tested ahead of `Take`, and likewise ahead of `Give` in `Deactivate`, so
    // neither touches the count when there is nothing to open.
    if (AuxBuses.empty() || !m_holds.Take()) return;
    m_isActive = true;
    EmitterManager::AddAuxBuses(AuxBuses);
    Log(AudioAction::Activate);
}

void GlobalAuxSend::Deactivate(AudioObject /*source*/) {
    if (AuxBuses.empty() || !m_holds.Give()) return;
    Close();
}

void GlobalAuxSend::OnDestroy() {
    // Runs before the flag is read: should it lead to `Deactivate`, the sends are closed by then
    // and aren't removed twice.
    MvPhysicsHandler::OnDestroy();
    // However many times it was opened by hand.
    if (m_isActive) Close();
}

void GlobalAuxSend::Close() {
    m_isActive = false;
    // Removes what the list holds now, so `AuxBuses` must not change between opening and closing.
    EmitterManager::RemoveAuxBuses(AuxBuses);
    Log(AudioAction::Deactivate);
}

void GlobalAuxSend::Log(AudioAction action) {
    for (const AuxBusRefExt& bus : AuxBuses) {
        MvEngineHelper::DebugToProfiler(Severity::Notification, AudioObjectType::AuxBus,
                                        AudioTriggerSource::GlobalAuxSend, action, bus.name, Owner());
    }
}

}  // namespace Melvane::Components
