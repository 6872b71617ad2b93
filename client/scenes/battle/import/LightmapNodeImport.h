#pragma once

#include "client/scenes/battle/import/ISceneNodeImport.h"

namespace GameFramework {

/// The engine's lightmaps from the description's table of slot to file, read from the scene's folder. Slots without
/// an entry stay empty.
class LightmapNodeImport : public ISceneNodeImport {
public:
    void Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) override;
    void Clear() override {}
};

}  // namespace GameFramework
