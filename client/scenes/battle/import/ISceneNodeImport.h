#pragma once

#include <functional>
#include <memory>

namespace GameFramework {

namespace Data {
struct SceneDataSettings;
}

/// Builds one aspect of a battle ground from its description. `Import` calls `done` before it returns, so the chain
/// of importers runs one after another; the description may be null when it could not be read.
class ISceneNodeImport {
public:
    using Done = std::function<void()>;

    virtual ~ISceneNodeImport() = default;
    virtual void Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) = 0;
    /// Takes away what the importer built and keeps.
    virtual void Clear() = 0;
};

}  // namespace GameFramework
