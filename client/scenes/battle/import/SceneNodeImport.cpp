/*
 * Turns the items of one node tree into scene objects. An item's text is split at '|' into fields;
 * its parent is found or made from the path, and the object itself is a template instance, a cube,
 * a reused child or a new empty object, which is then placed and lit. Template reads share the
 * current batch with the importer, and Clear swaps that batch for a fresh one, which is how a late
 * answer learns that it is no longer wanted. The outermost objects made are also reported to the
 * batch's covered set, which switches them with the scene.
 */
#include "client/scenes/battle/import/SceneNodeImport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include <fmt/format.h>

#include "client/data/records/SceneRecords.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/tools/Util.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/base/Text.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using Engine::Handle;
using Engine::SceneObject;
using Engine::Transform;
using Hzn::Framework::Managers::ResourceLoader;

namespace {

enum Field : size_t { kTemplate = 0, kPath = 1, kUnused = 2, kChildIndex = 3 };
// The child index, the fourth field, is read only for an item without a template, so three fields
// do for one that has a template.
constexpr size_t kFieldsWithTemplate = 3;
constexpr size_t kFieldsWithoutTemplate = 4;
constexpr std::string_view kNoTemplate = "@@";

std::string WithoutMarker(std::string_view name) {
    return Engine::Text::Replace(name, SceneNodeImport::kEmptyNodeMarker, "");
}

// The marker counts wherever it stands in the field, and an empty field means no template as well.
bool HasTemplate(const std::string& field) {
    return !field.empty() && field.find(kNoTemplate) == std::string::npos;
}

// "@@Cube" reads as "Cube" once the marker is gone.
bool IsCube(const std::string& field) {
    return Engine::Text::Replace(field, kNoTemplate, "") == "Cube";
}

// Text that doesn't parse as a number gives -1, which BuildWithoutTemplate takes as "no such
// child" and answers with a new object.
int ChildIndex(std::string_view text) {
    return Engine::Text::ParseExact<int>(text).value_or(-1);
}

std::string LastSegment(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Handle<SceneObject> MakeCube(const std::string& name) {
    const Handle<SceneObject> cube = SceneObject::Create(name);
    cube->AddComponent<Engine::MeshRenderer>()->SetSharedMesh(Engine::Mesh::Cube());
    cube->AddComponent<Engine::BoxCollider>();
    return cube;
}

// The activation is applied first, so it holds even where the placement is absent or refused.
void Place(SceneObject& object, const Data::SceneItemData& item) {
    object.SetActive(item.isActiveSelf);
    if (!item.itemTransInfo) return;
    // A placement that is no number or endless would take the object, and all under it, out of every picture.
    const Data::item_trans_info& placement = *item.itemTransInfo;
    if (!AllFinite({placement.posX, placement.posY, placement.posZ, placement.rotX, placement.rotY, placement.rotZ,
                    placement.scaleX, placement.scaleY, placement.scaleZ})) {
        return Debug::LogError(fmt::format("battle object {}: a placement that is no number is not applied",
                                           item.objNamePath.substr(0, kShownPath)));
    }
    placement.SetTransInfo(object.GetTransform());
}

/// In the order of the node's list, so that of two entries for one item the later wins.
void Light(SceneObject& object, const SceneNodeImport::Lightmaps& lightmaps) {
    const auto renderer = object.GetComponent<Engine::Renderer>();
    if (!renderer) return;
    for (const Data::object_lightmap_info& entry : lightmaps) {
        renderer->SetLightmapIndex(entry.lightmapIndex);
        renderer->SetLightmapScaleOffset(entry.ScaleOffset());
    }
}

/// The node's lightmap entries for its item `index`.
SceneNodeImport::Lightmaps LightmapsOf(const Data::SceneNodeData& node, size_t index) {
    SceneNodeImport::Lightmaps entries;
    // An entry's index is a byte: the items after the first 256 have none.
    if (index > std::numeric_limits<decltype(Data::object_lightmap_info::arrayIndex)>::max()) return entries;
    // Keeps the order of the node's list, on which Light relies.
    for (const Data::object_lightmap_info& entry : node.lightmapData) {
        if (entry.arrayIndex == index) entries.push_back(entry);
    }
    return entries;
}

}  // namespace

bool AllFinite(std::initializer_list<float> values) {
    return std::ranges::all_of(values, [](float value) { return std::isfinite(value); });
}

// Empty segments don't count, just as FindOrCreateParent skips them: "a//b" nests 2 deep. A depth
// of exactly kDeepestPath still passes.
bool NestsTooDeep(std::string_view path) {
    size_t depth = 0;
    for (const std::string& segment : Util::GetSplitArray(path, '/')) depth += !segment.empty();
    if (depth <= kDeepestPath) return false;
    Debug::LogError(fmt::format("battle object refused: its path nests {} deep, past {}: {}...", depth, kDeepestPath,
                                path.substr(0, kShownPath)));
    return true;
}

void SceneNodeImport::Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) {
    const Data::SceneNodeData* node = nullptr;
    if (settings) {
        const auto found = settings->nodeData.find(m_SceneNodePath);
        if (found != settings->nodeData.end()) node = &found->second;
    }
    if (node) {
        // Objects of earlier imports may still be in both lists, as only Clear empties them, so
        // the limit is counted from here.
        const size_t madeBefore = m_ListCacheBuild.size() + m_batch->instances.size();
        for (size_t index = 0; index < node->objs.size(); ++index) {
            const size_t made = m_ListCacheBuild.size() + m_batch->instances.size() - madeBefore;
            // Templates that have not answered yet are missing from the count of objects; the
            // limit on the index bounds those.
            if (index == kMostBuilt || made >= kMostBuilt) {
                Debug::LogError(
                    fmt::format("battle layout {}: only its first {} of {} items are built, as a "
                                "layout builds at most {} items and objects",
                                m_SceneNodePath, index, node->objs.size(), kMostBuilt));
                break;
            }
            BuildItem(node->objs[index], LightmapsOf(*node, index));
        }
    }
    // Doesn't wait for templates still being read; they join the scene as they come.
    done();
}

void SceneNodeImport::BuildItem(const Data::SceneItemData& item, Lightmaps lightmaps) {
    const std::vector<std::string> fields = Util::GetSplitArray(item.objNamePath, '|');
    // The path must be there before anything is decided; the next check but one then asks for as
    // many fields as the chosen way of building reads.
    if (fields.size() <= kPath) return;
    const bool withTemplate = HasTemplate(fields[kTemplate]);
    if (fields.size() < (withTemplate ? kFieldsWithTemplate : kFieldsWithoutTemplate)) return;
    const std::string& path = fields[kPath];
    if (NestsTooDeep(path)) return;
    const size_t slash = path.rfind('/');
    bool parentMade = false;
    // Without a '/', the whole path names the parent: "Ground" finds or makes Ground itself, and
    // an item without a template ends there.
    const Handle<Transform> parent =
        FindOrCreateParent(slash == std::string::npos ? path : path.substr(0, slash), parentMade);
    if (withTemplate) return BuildFromTemplate(fields, item, parent, parentMade, std::move(lightmaps));
    if (const Handle<SceneObject> built = BuildWithoutTemplate(fields, item, parent, parentMade)) {
        Light(*built, lightmaps);
    }
}

// Looks for the whole path first and walks it segment by segment only if that fails, making what
// is missing. `made` speaks of this call alone: a parent that an earlier item made is found like
// one of the scene's, and reads as not made.
Handle<Transform> SceneNodeImport::FindOrCreateParent(const std::string& path, bool& made) {
    made = false;
    // A path such as "/Rock" leaves an empty parent part, so the object gets no parent.
    if (path.empty()) return nullptr;
    if (const Handle<SceneObject> found = Engine::Scene::Find(path)) return &found->GetTransform();
    Handle<Transform> current;
    for (const std::string& segment : Util::GetSplitArray(path, '/')) {
        if (segment.empty()) continue;
        Handle<Transform> next;
        if (!current) {
            if (const Handle<SceneObject> top = Engine::Scene::Find(segment)) next = &top->GetTransform();
        } else {
            for (const Handle<Transform>& child : current->Children()) {
                if (child && child->Owner().Name() == segment) {
                    next = child;
                    break;
                }
            }
        }
        if (!next) {
            const Handle<SceneObject> created = SceneObject::Create(WithoutMarker(segment));
            if (current) created->GetTransform().SetParent(current, true);
            m_ListCacheBuild.push_back(created);
            // Only the topmost new object is reported, as those below it go on and off with it.
            // With "[Root]" present and "a/b" missing beneath it, a is reported and b is not.
            if (!made) m_batch->covered.Made(created);
            next = &created->GetTransform();
            made = true;
        } else {
            made = false;
        }
        current = next;
    }
    return current;
}

// The callback holds the batch and copies of the item's data, not the importer, whose destructor
// marks the batch as ended. An answer that comes after the importer has gone therefore touches
// nothing of it.
void SceneNodeImport::BuildFromTemplate(const std::vector<std::string>& fields, const Data::SceneItemData& item,
                                        Handle<Transform> parent, bool parentMade, Lightmaps lightmaps) {
    const std::string source = fields[kTemplate];
    // Drops folders and extension, so "Props/Rock.prefab" is read as "Rock"; the life reference
    // below still uses the full text.
    const std::string bareName = std::filesystem::path(source).stem().string();
    const std::string name = WithoutMarker(LastSegment(fields[kPath]));
    // The read may answer later, when another read holds its bundle; the object is then still placed and lit, unless
    // the battle has been cleared meanwhile (with the parent that it would go under).
    const auto arrive = [batch = m_batch, source, name, parent, parentMade, item, lightmaps](
                            Handle<SceneObject> instance, int) {
        if (!instance) return;
        if (!batch->current) return instance->DestroyNow();
        batch->instances.push_back(instance);
        ResourceLoader::AddLifeRef(instance, source);
        instance->SetName(name);
        // Parenting comes before Place, so that the description's placement has the last word on
        // the transform.
        instance->GetTransform().SetParent(parent, false);
        Place(*instance, item);
        Light(*instance, lightmaps);
        // Under a parent made for this item, the instance is switched along with that parent.
        if (!parentMade) batch->covered.Made(instance);
    };
    ResourceLoader::ReadSimpleResSync<SceneObject>(nullptr, bareName, arrive);
}

Handle<SceneObject> SceneNodeImport::BuildWithoutTemplate(const std::vector<std::string>& fields,
                                                          const Data::SceneItemData& item, Handle<Transform> parent,
                                                          bool parentMade) {
    const std::string& path = fields[kPath];
    // BuildItem has already found or made the object that such a path names, as the parent; it is
    // neither placed nor lit.
    if (path.find('/') == std::string::npos) return nullptr;
    const std::string name = LastSegment(path);
    Handle<SceneObject> object;
    bool outermost = false;
    if (IsCube(fields[kTemplate])) {
        object = MakeCube(name);
        // Placeholders belong to the battle, and go with it.
        m_ListCacheBuild.push_back(object);
        // The cube is created without the parent, so no other object's switching would cover it.
        outermost = true;
    } else {
        const int index = ChildIndex(fields[kChildIndex]);
        // With three children, index 2 reuses the last one, while 3 or -1 makes a new object under
        // the parent.
        if (parent && index != -1 && index >= 0 && index < parent->ChildCount()) {
            object = &parent->Child(index)->Owner();
            // Has to come before Place and Light, which overwrite what Borrow records.
            Borrow(object);
        } else {
            object = SceneObject::Create(name, parent);
            m_ListCacheBuild.push_back(object);
            outermost = !parentMade;
        }
    }
    Place(*object, item);
    // Reported after Place, whose SetActive could otherwise switch on an object while its scene
    // lies hidden.
    if (outermost) m_batch->covered.Made(object);
    return object;
}

// Records a child on its first use only. A second item for the same child, or another import
// without a Clear between, would otherwise save the battle's own values as the scene's.
void SceneNodeImport::Borrow(const Handle<SceneObject>& object) {
    if (std::ranges::find(m_borrowed, object, &Borrowed::object) != m_borrowed.end()) return;
    const Transform& place = object->GetTransform();
    const auto renderer = object->GetComponent<Engine::Renderer>();
    m_borrowed.push_back({object, object->ActiveSelf(), place.LocalPosition(), place.LocalRotation(),
                          place.LocalScale(), renderer ? renderer->LightmapIndex() : -1,
                          renderer ? renderer->LightmapScaleOffset() : Engine::Vector4()});
}

void SceneNodeImport::Clear() {
    // The swap comes first: reads still under way hold the old batch and find it ended, while
    // later imports fill the new one.
    const std::shared_ptr<Batch> ended = std::exchange(m_batch, std::make_shared<Batch>());
    ended->current = false;
    // Carries the hidden state over, so that what the next import makes under a covered scene is
    // switched off too.
    m_batch->covered.SetShown(!ended->covered.Hidden());
    // One that went with a parent made here has an empty handle by then.
    for (const auto* made : {&ended->instances, &m_ListCacheBuild}) {
        for (const Handle<SceneObject>& object : *made) {
            if (object) object->DestroyNow();
        }
    }
    m_ListCacheBuild.clear();
    // A child of what the battle made went with it; one of what the scene had is the scene's again.
    for (const Borrowed& borrowed : m_borrowed) {
        if (!borrowed.object) continue;
        Transform& place = borrowed.object->GetTransform();
        place.SetLocalPosition(borrowed.position);
        place.SetLocalRotation(borrowed.rotation);
        place.SetLocalScale(borrowed.scale);
        if (const auto renderer = borrowed.object->GetComponent<Engine::Renderer>()) {
            renderer->SetLightmapIndex(borrowed.lightmapIndex);
            renderer->SetLightmapScaleOffset(borrowed.lightmapScaleOffset);
        }
        // Comes last, so that a child that is switched on again already has its old placement and
        // lightmap.
        borrowed.object->SetActive(borrowed.active);
    }
    m_borrowed.clear();
}

}  // namespace GameFramework
