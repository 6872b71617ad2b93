#pragma once

#include <vector>

#include "client/framework/boot/Singleton.h"
#include "client/maincity/instancing/DrawMeshInstancingData.h"

namespace GameFramework {

/// Draws the scenery that the city's settings list by placement, one batch for each kind, from `Init` until `Clear`.
class MainCityDynamicRender : public Singleton<MainCityDynamicRender> {
public:
    void Init(std::vector<InstancingObjectInfo> infos);
    void InitInstancingData(QualityEnum quality);
    void ChangeQuality(QualityEnum quality) { InitInstancingData(quality); }
    void Update() const;
    /// Destroys the templates too.
    void Clear();

    const std::vector<DrawMeshInstancingData>& Batches() const { return instancingData; }

private:
    std::vector<DrawMeshInstancingData> instancingData;
    std::vector<InstancingObjectInfo> instancingObjectInfos;
    std::vector<Engine::Handle<Engine::SceneObject>> goList;
    bool inCity = false;
};

}  // namespace GameFramework
