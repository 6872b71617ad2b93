#pragma once

#include <string>
#include <vector>

#include "client/scenes/battle/import/ISceneNodeImport.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameFramework {

namespace Data {
struct SceneItemData;
struct SceneNodeData;
}  // namespace Data

/// Builds the objects of one node tree of the description (for example "[Root]") and applies their lightmaps. It
/// keeps the parents and placeholder cubes it created, and `Clear` destroys them.
class SceneNodeImport : public ISceneNodeImport {
public:
    static constexpr std::string_view kEmptyNodeMarker = "_empty_node_";

    explicit SceneNodeImport(std::string nodePath) : m_SceneNodePath(std::move(nodePath)) {}

    void Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) override;
    void Clear() override;

    const std::string& NodePath() const { return m_SceneNodePath; }
    const std::vector<Engine::Handle<Engine::SceneObject>>& Created() const { return m_ListCacheBuild; }

private:
    /// The built object, or none.
    Engine::Handle<Engine::SceneObject> BuildItem(const Data::SceneItemData& item);
    Engine::Handle<Engine::Transform> FindOrCreateParent(const std::string& path);
    Engine::Handle<Engine::SceneObject> BuildFromTemplate(const std::vector<std::string>& fields,
                                                          const Data::SceneItemData& item,
                                                          Engine::Handle<Engine::Transform> parent);
    Engine::Handle<Engine::SceneObject> BuildWithoutTemplate(const std::vector<std::string>& fields,
                                                             const Data::SceneItemData& item,
                                                             Engine::Handle<Engine::Transform> parent);
    void ApplyLightmaps(const Data::SceneNodeData& node, const std::vector<Engine::Handle<Engine::SceneObject>>& built);

    std::string m_SceneNodePath;
    std::vector<Engine::Handle<Engine::SceneObject>> m_ListCacheBuild;
};

}  // namespace GameFramework
