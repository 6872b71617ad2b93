#include "client/framework/scenes/SceneBase.h"

namespace GameFramework {

void SceneBase::SetLightingData(std::shared_ptr<const Data::scene_lighting> record) {
    lighting = std::move(record);
    if (lighting) StructureLightingInfo();
}

void SceneBase::StructureLightingInfo() {
    // TODO(framework): apply the record to the engine's lighting
}

void SceneBase::ClearLightingInfo() {
    lightMap.reset();
    // TODO(framework): reset the engine's lighting
}

}  // namespace GameFramework
