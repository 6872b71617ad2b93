#pragma once

#include <functional>
#include <memory>

namespace Engine {
struct Lighting;
}

namespace GameFramework {

namespace Data {
struct SceneDataSettings;
}

/// The lighting that a ground's light and lightmaps go to: the engine's own, or, where the importer's owner says so,
/// one that it keeps apart (a scene hidden beneath another, whose light that scene has). Empty for the engine's own.
using LightingTarget = std::function<Engine::Lighting&()>;

/// The lighting that `target` names, or the engine's own.
Engine::Lighting& LightingOf(const LightingTarget& target);

/// Builds one aspect of a battle ground from its description. `Import` calls `done` before it returns, so the chain
/// of importers runs one after another; the description may be null when it could not be read.
class ISceneNodeImport {
public:
    using Done = std::function<void()>;

    virtual ~ISceneNodeImport() = default;
    virtual void Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) = 0;
    /// Takes away what the importer built and keeps.
    virtual void Clear() = 0;
    /// Switches what it built off while its scene lies hidden beneath another, also what it builds meanwhile, and on
    /// again as it was.
    virtual void SetShown(bool /*shown*/) {}
};

}  // namespace GameFramework
