#include "client/render/InstancingData.h"

#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

static const Engine::ComponentClass<InstancingData> kRegistered;

void InstancingData::Reflect(Engine::Fields& fields) {
    fields("color", color);
    fields("tilingOffset", tilingOffset);
}

}  // namespace GameFramework
