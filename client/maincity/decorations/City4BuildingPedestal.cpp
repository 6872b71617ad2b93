/*
 * Hands renderers their scale and offset in the lightmap from stored pairs, which come from the
 * reflected field or from `SaveBuildingTilingOffset`; nothing is applied until `SetLitMapUv` is
 * called.
 */
#include "client/maincity/decorations/City4BuildingPedestal.h"

#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

static const Engine::ComponentClass<City4BuildingPedestal> kRegistered;

void BuildingTildingOffset::Reflect(Engine::Fields& fields) {
    fields("meshRender", meshRender);
    fields("tilingOffset", tilingOffset);
}

void City4BuildingPedestal::Reflect(Engine::Fields& fields) {
    fields("data", data);
}

void City4BuildingPedestal::SetLitMapUv() const {
    for (const BuildingTildingOffset& entry : data) {
        // An entry whose renderer is unset or gone is passed over.
        if (entry.meshRender) entry.meshRender->SetLightmapScaleOffset(entry.tilingOffset);
    }
}

}  // namespace GameFramework
