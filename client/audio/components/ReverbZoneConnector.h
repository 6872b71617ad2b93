#pragma once

#include "client/audio/components/ReverbZone.h"

namespace Melvane::Components {

/// A passage between two zones, along which their sends cross-fade. Its object needs a box collider, which is the
/// passage, and a `ReverbZone` to report who enters it.
class ReverbZoneConnector : public MvComponent {
public:
    static constexpr size_t MAX_ENVIRONMENTS_PER_PORTAL = 2;

    /// 1 at that environment's own end and 0 at the other. In a passage of no length each gets what it would midway.
    float GetAuxSendValueForPosition(const Engine::Vector3& position, size_t index) const;

    void Reflect(Engine::Fields& fields) override;

    /// In its own axes, from the first environment to the second.
    Engine::Vector3 Axis{1, 0, 0};
    std::array<Engine::Handle<ReverbZone>, MAX_ENVIRONMENTS_PER_PORTAL> Environments;
};

}  // namespace Melvane::Components
