#pragma once

#include "client/scenes/battle/import/ISceneNodeImport.h"

namespace GameFramework {

/// Flat ambient light and fog from the description's global lighting.
class LightNodeImport : public ISceneNodeImport {
public:
    explicit LightNodeImport(LightingTarget lighting = {}) : m_lighting(std::move(lighting)) {}

    void Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) override;
    void Clear() override {}

private:
    LightingTarget m_lighting;
};

}  // namespace GameFramework
