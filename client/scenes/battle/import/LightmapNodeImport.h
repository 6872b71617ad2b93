#pragma once

#include <memory>

#include "client/scenes/battle/import/ISceneNodeImport.h"

namespace GameFramework {

/// The engine's lightmaps from the description's table of slot to file, read from the scene's folder. Slots without
/// an entry stay empty. A lightmap may arrive after its import has run, when another read is loading its bundle; it
/// then joins the set, unless a later import or `Clear` (the battle being left) has come meanwhile, so that it never
/// replaces the lightmaps of what came next. Both go to the lighting that the target names when they come.
class LightmapNodeImport : public ISceneNodeImport {
public:
    explicit LightmapNodeImport(LightingTarget lighting = {}) : m_lighting(std::move(lighting)) {}
    ~LightmapNodeImport() override { *m_current = false; }
    void Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) override;
    void Clear() override;

private:
    /// Shared with the reads of the latest import.
    std::shared_ptr<bool> m_current = std::make_shared<bool>(true);
    LightingTarget m_lighting;
};

}  // namespace GameFramework
