/*
 * Finds an object's lightmap entries by its name, applies them to the renderers beneath it, and
 * lists the object so that the same can be done again later.
 */
#include "client/maincity/CityLightingFactory.h"

#include <algorithm>

#include "engine/graphics/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace GameFramework {

void CityLightingFactory::SetObjectLightmap(Handle<Transform> object) {
    if (!object) return;
    const auto entry = lightmapData.find(object->Name());
    if (entry != lightmapData.end()) SetObjectLightmap(object, entry->second);
}

void CityLightingFactory::SetObjectLightmap(Handle<Transform> object,
                                            const std::vector<Data::object_lightmap_info>& infos) {
    // Listing an object once also keeps ResetLightmap's loop valid: it calls back into here, and
    // an append would invalidate its iterators.
    if (std::ranges::find(lightmapGOs, object) == lightmapGOs.end()) lightmapGOs.push_back(object);
    Data::ApplyLightmapEntries(infos, object->GetComponentsInChildren<Renderer>(true));
}

void CityLightingFactory::ResetLightmap() {
    for (const Handle<Transform>& object : lightmapGOs) SetObjectLightmap(object);
}

}  // namespace GameFramework
