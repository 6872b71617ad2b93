/*
 * Switches the ice and water objects by the sea's own z on each update, and gives the material the
 * two bounds of the blend once at the start.
 */
#include "client/world/map/OutCityWater.h"

#include "engine/graphics/Material.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

const ComponentClass<OutCityWater> kRegistered;

void OutCityWater::Reflect(Fields& fields) {
    fields("water", water);
    fields("ice", ice);
    fields("blendIce", blendIce);
    fields("material", material);
    fields("waterPos", waterPos);
    fields("icePos", icePos);
    fields("blendPos", blendPos);
}

void OutCityWater::OnStart() {
    if (!material) return;
    material->SetFloat("_IceBlendPosMin", icePos);
    material->SetFloat("_IceBlendPosMax", waterPos);
}

void OutCityWater::OnUpdate() {
    const Vector3 position = GetTransform().Position();
    // The two tests are independent: if `icePos` is below `waterPos`, both surfaces are active
    // between them.
    if (ice) ice->SetActive(position.z > icePos);
    if (water) water->SetActive(position.z < waterPos);
    // The strip follows the sea in x only; its height is kept and its z stays fixed in the world.
    if (blendIce) blendIce->GetTransform().SetPosition({position.x, blendIce->GetTransform().Position().y, blendPos});
}

}  // namespace GameFramework
