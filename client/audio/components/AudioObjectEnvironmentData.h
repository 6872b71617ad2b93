#pragma once

#include "client/audio/components/ReverbZoneConnector.h"

namespace Melvane::Components {

/// The zones and passages that one emitter is in, and the sends that follow from them. The `EmitterManager` owns it.
class AudioObjectEnvironmentData {
public:
    void AddReverbZone(const Engine::Collider& zoneCollider);
    void RemoveReverbZone(const Engine::Collider& zoneCollider, const Engine::Collider& objectCollider);
    /// Works the sends out, and hands them to the sound engine, if the object has moved or its zones have changed.
    void UpdateAuxSend(const AudioObject& object, const Engine::Vector3& position);

    const std::vector<Engine::AuxSend>& AuxSendValues() const { return m_auxSendValues; }

private:
    using Zones = std::vector<Engine::Handle<ReverbZone>>;

    void TryAddEnvironment(const Engine::Handle<ReverbZone>& zone);
    void RemoveEnvironment(const Engine::Handle<ReverbZone>& zone);
    void ForgetDestroyed();
    bool ZoneBelongsToActivePortals(const Engine::Handle<ReverbZone>& zone) const;
    void AddHighestPriorityEnvironmentsFromPortals(const Engine::Vector3& position);
    void AddHighestPriorityEnvironments(const Engine::Vector3& position);
    bool IsFull() const;

    /// The same zones, in the order of selection and of priority.
    Zones m_activeEnvironments;
    Zones m_activeEnvironmentsFromPortals;
    std::vector<Engine::Handle<ReverbZoneConnector>> m_activePortals;
    std::vector<Engine::AuxSend> m_auxSendValues;
    Engine::Vector3 m_lastPosition{};
    bool m_hasChanged = true;
    bool m_hasSentZero = false;
};

}  // namespace Melvane::Components
