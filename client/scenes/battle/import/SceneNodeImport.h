#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/scenes/battle/import/CoveredObjects.h"
#include "client/scenes/battle/import/ISceneNodeImport.h"
#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameFramework {

namespace Data {
struct SceneItemData;
struct SceneNodeData;
struct object_lightmap_info;
}  // namespace Data

/// How deep a described path may nest, counting its top-level object: a laid-out ground is some ten deep, and each
/// level is made under the one before, at a cost that grows with the depth above it.
inline constexpr size_t kDeepestPath = 256;

/// How many items of a node tree are built, and how many objects it makes for them (with their parents): a laid-out
/// ground has some hundreds. Each object is looked for among its siblings, so a tree of many more would stall the
/// battle's loading for seconds.
inline constexpr size_t kMostBuilt = 10000;

/// Of a described path that is refused, the log shows at most its start.
inline constexpr size_t kShownPath = 80;

/// Whether a described path ('/' between its nodes) nests past `kDeepestPath`; one that does is logged.
bool NestsTooDeep(std::string_view path);

/// Whether every described number is one, and not endless.
bool AllFinite(std::initializer_list<float> values);

/// Builds the objects of one node tree of the description (for example "[Root]") and applies their lightmaps. It
/// keeps what it made (parents, placeholder cubes, empty objects and template instances), and `Clear` destroys it,
/// also where it stands under a parent that the scene had already; children that it reused stay, and get back the
/// activation, placement and lightmap that they had before the battle's first use of them. A template may arrive
/// after its import has run, when another read is loading its bundle: it is then placed and lit as it comes, unless
/// `Clear` has run meanwhile, which destroys it. While its scene lies hidden, what it made is switched off.
class SceneNodeImport : public ISceneNodeImport {
public:
    static constexpr std::string_view kEmptyNodeMarker = "_empty_node_";
    using Lightmaps = std::vector<Data::object_lightmap_info>;

    explicit SceneNodeImport(std::string nodePath) : m_SceneNodePath(std::move(nodePath)) {}
    ~SceneNodeImport() override { m_batch->current = false; }

    void Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) override;
    void Clear() override;
    void SetShown(bool shown) override { m_batch->covered.SetShown(shown); }

    const std::string& NodePath() const { return m_SceneNodePath; }
    const std::vector<Engine::Handle<Engine::SceneObject>>& Created() const { return m_ListCacheBuild; }

private:
    /// Builds the item now, or when its template arrives, and gives it its lightmaps.
    void BuildItem(const Data::SceneItemData& item, Lightmaps lightmaps);
    /// `made` says whether the import made the parent found, rather than the scene having it.
    Engine::Handle<Engine::Transform> FindOrCreateParent(const std::string& path, bool& made);
    void BuildFromTemplate(const std::vector<std::string>& fields, const Data::SceneItemData& item,
                           Engine::Handle<Engine::Transform> parent, bool parentMade, Lightmaps lightmaps);
    Engine::Handle<Engine::SceneObject> BuildWithoutTemplate(const std::vector<std::string>& fields,
                                                             const Data::SceneItemData& item,
                                                             Engine::Handle<Engine::Transform> parent, bool parentMade);

    /// What the template reads of the imports since the last `Clear` built; that `Clear` ends it.
    struct Batch {
        bool current = true;
        std::vector<Engine::Handle<Engine::SceneObject>> instances;
        CoveredObjects covered;
    };

    /// A child that the imports reused, as it was before their first use of it.
    struct Borrowed {
        Engine::Handle<Engine::SceneObject> object;
        bool active;
        Engine::Vector3 position;
        Engine::Quaternion rotation;
        Engine::Vector3 scale;
        int lightmapIndex;
        Engine::Vector4 lightmapScaleOffset;
    };
    void Borrow(const Engine::Handle<Engine::SceneObject>& object);

    std::string m_SceneNodePath;
    /// The parents, cubes and empty objects that the imports made.
    std::vector<Engine::Handle<Engine::SceneObject>> m_ListCacheBuild;
    std::vector<Borrowed> m_borrowed;
    /// Shared with the template reads.
    std::shared_ptr<Batch> m_batch = std::make_shared<Batch>();
};

}  // namespace GameFramework
