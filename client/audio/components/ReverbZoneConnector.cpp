/*
 * Works out how strongly a position in the passage feeds each of the two zones, by squaring its
 * linear share along the axis.
 */
#include "client/audio/components/ReverbZoneConnector.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"

namespace Melvane::Components {

const Engine::ComponentClass<ReverbZoneConnector> kRegistered;

float ReverbZoneConnector::GetAuxSendValueForPosition(const Engine::Vector3& position, size_t index) const {
    const Engine::Transform& transform = GetTransform();
    const auto box = GetComponent<Engine::BoxCollider>();
    const float length = box ? glm::dot(box->Size() * transform.Scale(), Axis) : 0;
    const Engine::Vector3 axis = Engine::Math::Normalize(transform.TransformDirection(Axis));
    // In a passage 10 long, 2.5 past the middle gives 0.25: shares of 0.25 and 0.75, so sends of
    // 0.0625 and 0.5625. Length 0 cannot be divided by, so it counts as midway.
    const float pastMiddle = length == 0 ? 0 : glm::dot(position - transform.Position(), axis) / length;
    const float share = index == 0 ? 0.5f - pastMiddle : 0.5f + pastMiddle;
    return share * share;
}

void ReverbZoneConnector::Reflect(Engine::Fields& fields) {
    fields("Axis", Axis);
    fields("Environments", Environments);
}

}  // namespace Melvane::Components
