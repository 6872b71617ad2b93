/*
 * Keeps the reverb zones and connectors that an object is in, and turns them into at most
 * `MaxEnvironmentsLimit` sends to aux buses. Entering and leaving only edit the lists and raise
 * `m_hasChanged`; `UpdateAuxSend` does the sums later, connectors first and then single zones in
 * the room that is left. The two zone lists hold the same zones in different orders, so they have
 * to be edited together. The lists hold handles whose targets may be destroyed meanwhile, which is
 * why adding, removing and updating each begin with `ForgetDestroyed`.
 */
#include "client/audio/components/AudioObjectEnvironmentData.h"

#include "client/audio/SoundHost.h"
#include "client/audio/SpatialAudioManager.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace Melvane::Components {

using Engine::Handle;
using SpatialAudioManager::MaxEnvironmentsLimit;

void AudioObjectEnvironmentData::AddReverbZone(const Engine::Collider& zoneCollider) {
    ForgetDestroyed();
    const auto portal = zoneCollider.GetComponent<ReverbZoneConnector>();
    // A collider with neither component gives an empty handle here, which `TryAddEnvironment`
    // ignores.
    if (!portal) return TryAddEnvironment(zoneCollider.GetComponent<ReverbZone>());
    m_activePortals.push_back(portal);
    m_hasChanged = true;
    // The connector's zones count from here on, even one whose own collider the object hasn't
    // reached.
    for (const auto& zone : portal->Environments) TryAddEnvironment(zone);
}

void AudioObjectEnvironmentData::RemoveReverbZone(const Engine::Collider& zoneCollider,
                                                  const Engine::Collider& objectCollider) {
    ForgetDestroyed();
    const auto portal = zoneCollider.GetComponent<ReverbZoneConnector>();
    if (!portal) {
        const auto zone = zoneCollider.GetComponent<ReverbZone>();
        // A zone that an active connector leads to stays, though the object has left the zone's
        // own collider.
        if (zone && !ZoneBelongsToActivePortals(zone)) RemoveEnvironment(zone);
        return;
    }
    for (const auto& zone : portal->Environments) {
        // Leaving the connector doesn't mean leaving its zones. The test compares bounds, not
        // exact shapes.
        const bool stillInside =
            zone && zone->Collider() && objectCollider.WorldBounds().Intersects(zone->Collider()->WorldBounds());
        if (!stillInside) RemoveEnvironment(zone);
    }
    if (const auto found = std::ranges::find(m_activePortals, portal); found != m_activePortals.end())
        m_activePortals.erase(found);
    m_hasChanged = true;
}

void AudioObjectEnvironmentData::UpdateAuxSend(const AudioObject& object, const Engine::Vector3& position) {
    ForgetDestroyed();
    // `m_hasChanged` starts out true, so the first call gets past this even at the origin.
    if (!m_hasChanged && position == m_lastPosition) return;

    m_auxSendValues.clear();
    AddHighestPriorityEnvironmentsFromPortals(position);
    AddHighestPriorityEnvironments(position);
    // An empty list is sent once, to clear the sends from before, and not again while it stays
    // empty. `m_hasSentZero` still tells of the previous update here, so it may only be set
    // afterwards.
    if (!m_auxSendValues.empty() || !m_hasSentZero) Sound().SetAuxSends(SoundId(object), m_auxSendValues);
    m_lastPosition = position;
    m_hasSentZero = m_auxSendValues.empty();
    m_hasChanged = false;
}

void AudioObjectEnvironmentData::TryAddEnvironment(const Handle<ReverbZone>& zone) {
    // By identity: a search in order cannot tell zones of one priority apart.
    if (!zone || std::ranges::count(m_activeEnvironments, zone) > 0) return;
    const auto insert = [&](Zones& zones, const ReverbZonePriorityCompare& order) {
        // Goes in front of the first zone that sorts after it, hence behind its equals: ranks 1,
        // 2, 3 joined by another 2 become 1, 2, 2, 3, with the newcomer third.
        zones.insert(std::ranges::find_if(zones, [&](const auto& other) { return order.Compare(*other, *zone) > 0; }),
                     zone);
    };
    insert(m_activeEnvironmentsFromPortals, SpatialAudioManager::CompareByPriority);
    insert(m_activeEnvironments, SpatialAudioManager::CompareBySelectionAlgorithm);
    m_hasChanged = true;
}

void AudioObjectEnvironmentData::RemoveEnvironment(const Handle<ReverbZone>& zone) {
    std::erase(m_activeEnvironments, zone);
    std::erase(m_activeEnvironmentsFromPortals, zone);
    m_hasChanged = true;
}

/// A zone that is destroyed reports no exit.
void AudioObjectEnvironmentData::ForgetDestroyed() {
    const auto gone = [](const auto& handle) { return !handle; };
    // A sum and not `||`, so that both lists are swept whatever the first one yields. The third
    // list holds the same zones as the first and needs no count of its own.
    if (std::erase_if(m_activeEnvironments, gone) + std::erase_if(m_activePortals, gone) == 0) return;
    std::erase_if(m_activeEnvironmentsFromPortals, gone);
    m_hasChanged = true;
}

bool AudioObjectEnvironmentData::ZoneBelongsToActivePortals(const Handle<ReverbZone>& zone) const {
    return std::ranges::any_of(m_activePortals,
                               [&](const auto& portal) { return std::ranges::count(portal->Environments, zone) > 0; });
}

void AudioObjectEnvironmentData::AddHighestPriorityEnvironmentsFromPortals(const Engine::Vector3& position) {
    // The limit is applied by priority before the connectors are walked, so a zone further down
    // gets no send from a connector, even if there is room.
    const auto highest = std::span(m_activeEnvironmentsFromPortals)
                             .first(std::min(m_activeEnvironmentsFromPortals.size(), MaxEnvironmentsLimit));
    for (const auto& portal : m_activePortals) {
        for (size_t side = 0; side < portal->Environments.size() && !IsFull(); ++side) {
            const auto& zone = portal->Environments[side];
            // Passes over an empty side too: `ForgetDestroyed` has left no empty handle in
            // `highest`, so `zone` can be dereferenced below.
            if (std::ranges::count(highest, zone) == 0) continue;
            m_auxSendValues.push_back({zone->AuxBus.ID, portal->GetAuxSendValueForPosition(position, side)});
        }
    }
}

void AudioObjectEnvironmentData::AddHighestPriorityEnvironments(const Engine::Vector3& position) {
    if (IsFull() || m_auxSendValues.size() >= m_activeEnvironments.size()) return;
    for (const auto& zone : m_activeEnvironments) {
        // A default zone counts only when it comes first in the order of selection.
        if (zone->IsDefault && zone != m_activeEnvironments.front()) continue;
        // One send for each bus: a value from a connector or an earlier zone stands.
        if (std::ranges::count(m_auxSendValues, zone->AuxBus.ID, &Engine::AuxSend::busId) > 0) continue;
        m_auxSendValues.push_back({zone->AuxBus.ID, zone->GetAuxSendValueForPosition(position)});
        // `ExcludeOthers` shuts out the zones after this one, but not the sends already in the
        // list.
        if (zone->ExcludeOthers || IsFull()) return;
    }
}

bool AudioObjectEnvironmentData::IsFull() const {
    return m_auxSendValues.size() >= MaxEnvironmentsLimit;
}

}  // namespace Melvane::Components
