/*
 * Tells `EmitterManager` which environment-aware colliders enter and leave the zone's own
 * collider, and defines the order in which zones are ranked.
 */
#include "client/audio/components/ReverbZone.h"

#include "client/audio/EmitterManager.h"
#include "client/audio/MvEngineHelper.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"

namespace Melvane::Components {

const Engine::ComponentClass<ReverbZone> kRegistered;

void ReverbZone::Reflect(Engine::Fields& fields) {
    fields("ExcludeOthers", ExcludeOthers);
    fields("IsDefault", IsDefault);
    fields("AuxBus", AuxBus);
    fields("Priority", Priority);
}

void ReverbZone::OnCreate() {
    MvComponent::OnCreate();
    // Looked up once; without a collider both trigger callbacks do nothing.
    m_collider = GetComponent<Engine::Collider>();
}

void ReverbZone::OnTriggerEnter(Engine::Collider& other) {
    if (!m_collider || !EmitterManager::IsEnvironmentAware(other.Owner())) return;
    EmitterManager::EnterReverbZone(*m_collider, other);
    Log(AudioAction::Activate, other.Name() + " Enters");
}

void ReverbZone::OnTriggerExit(Engine::Collider& other) {
    if (!m_collider || !EmitterManager::IsEnvironmentAware(other.Owner())) return;
    EmitterManager::ExitReverbZone(*m_collider, other);
    Log(AudioAction::Deactivate, other.Name() + " Exits");
}

void ReverbZone::Log(AudioAction action, const std::string& message) {
    MvEngineHelper::DebugToProfiler(Severity::Notification, AudioObjectType::AuxBus, AudioTriggerSource::ReverbZone,
                                    action, AuxBus.name, Owner(), message);
}

int ReverbZonePriorityCompare::Compare(const ReverbZone& a, const ReverbZone& b) const {
    // Tested first, as the line below would place a zone after itself.
    if (&a == &b) return 0;
    return a.Priority < b.Priority ? -1 : 1;
}

int ReverbZoneCompareAlgorithm::Compare(const ReverbZone& a, const ReverbZone& b) const {
    // The default flag is read first, so a zone with both flags ranks last. An excluding zone of
    // priority 200 still precedes an ordinary one of priority 0, as ranks 0 and 1 settle it.
    const auto rank = [](const ReverbZone& zone) { return zone.IsDefault ? 2 : zone.ExcludeOthers ? 0 : 1; };
    // The qualified name calls the base version; a plain `Compare` would come back here without
    // end.
    if (rank(a) == rank(b)) return ReverbZonePriorityCompare::Compare(a, b);
    return rank(a) < rank(b) ? -1 : 1;
}

}  // namespace Melvane::Components
