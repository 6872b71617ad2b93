/*
 * Copies a transform into a record and back, with isLocalPosition choosing the space for position
 * and rotation in both directions.
 */
#include "client/data/records/PlacementRecords.h"

#include "engine/scene/Transform.h"

namespace GameFramework::Data {

item_trans_info item_trans_info::CreateTransInfo(const Engine::Transform& transform, bool isLocalPosition) {
    const Engine::Vector3 position = isLocalPosition ? transform.LocalPosition() : transform.Position();
    const Engine::Vector3 angles = isLocalPosition ? transform.LocalEulerAngles() : transform.EulerAngles();
    const Engine::Vector3 scale = transform.LocalScale();
    // Filled by declaration order, so reordering the float members would silently swap values.
    return {position.x, position.y, position.z, angles.x, angles.y,
            angles.z,   scale.x,    scale.y,    scale.z,  isLocalPosition};
}

void item_trans_info::SetTransInfo(Engine::Transform& transform) const {
    const Engine::Quaternion rotation = Engine::Math::FromEuler(rotX, rotY, rotZ);
    if (isLocalPosition) {
        transform.SetLocalPosition({posX, posY, posZ});
        transform.SetLocalRotation(rotation);
    } else {
        transform.SetPosition({posX, posY, posZ});
        transform.SetRotation(rotation);
    }
    // Applied in both cases, because CreateTransInfo takes the local scale even when the rest is
    // in world space.
    transform.SetLocalScale({scaleX, scaleY, scaleZ});
}

}  // namespace GameFramework::Data
