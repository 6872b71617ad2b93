/*
 * Turns the engine's start, enable and disable calls into paired hooks, by remembering whether the
 * start has come and whether the enable hook has run.
 */
#include "client/audio/components/MvComponent.h"

#include <utility>

#include "client/audio/MvEngineHelper.h"

namespace Melvane::Components {

void MvComponent::OnCreate() {
    if (AudioManager::DisableSoundEngine()) Destroy();
    if (IsValid()) return;
    MvEngineHelper::DebugToProfiler(Severity::Warning, AudioObjectType::Component, AudioTriggerSource::Initialization,
                                    AudioAction::Activate, Type().name, Owner(), "Component is empty");
}

void MvComponent::OnStart() {
    // Set before the call, since `OnEnable` does nothing until it is true.
    m_hasStarted = true;
    OnEnable();
}

void MvComponent::OnEnable() {
    if (m_hasStarted && !std::exchange(m_isHandlingEnabled, true)) HandleEnableEvent();
}

void MvComponent::OnDisable() {
    if (std::exchange(m_isHandlingEnabled, false)) HandleDisableEvent();
}

}  // namespace Melvane::Components
