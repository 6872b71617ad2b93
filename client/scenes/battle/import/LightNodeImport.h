#pragma once

#include "client/scenes/battle/import/ISceneNodeImport.h"

namespace GameFramework {

/// Flat ambient light and fog from the description's global lighting.
class LightNodeImport : public ISceneNodeImport {
public:
    void Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) override;
    void Clear() override {}
};

}  // namespace GameFramework
