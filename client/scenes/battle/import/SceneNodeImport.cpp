#include "client/scenes/battle/import/SceneNodeImport.h"

#include <filesystem>

#include "client/data/records/SceneRecords.h"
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
constexpr size_t kFieldsWithTemplate = 3;
constexpr size_t kFieldsWithoutTemplate = 4;
constexpr std::string_view kNoTemplate = "@@";

std::string WithoutMarker(std::string_view name) {
    return Engine::Text::Replace(name, SceneNodeImport::kEmptyNodeMarker, "");
}

bool HasTemplate(const std::string& field) {
    return !field.empty() && field.find(kNoTemplate) == std::string::npos;
}

bool IsCube(const std::string& field) {
    return Engine::Text::Replace(field, kNoTemplate, "") == "Cube";
}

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

void Place(SceneObject& object, const Data::SceneItemData& item) {
    object.SetActive(item.isActiveSelf);
    if (item.itemTransInfo) item.itemTransInfo->SetTransInfo(object.GetTransform());
}

}  // namespace

void SceneNodeImport::Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) {
    const Data::SceneNodeData* node = nullptr;
    if (settings) {
        const auto found = settings->nodeData.find(m_SceneNodePath);
        if (found != settings->nodeData.end()) node = &found->second;
    }
    if (node) {
        std::vector<Handle<SceneObject>> built;
        built.reserve(node->objs.size());
        for (const Data::SceneItemData& item : node->objs) built.push_back(BuildItem(item));
        ApplyLightmaps(*node, built);
    }
    done();
}

Handle<SceneObject> SceneNodeImport::BuildItem(const Data::SceneItemData& item) {
    const std::vector<std::string> fields = Util::GetSplitArray(item.objNamePath, '|');
    if (fields.size() <= kPath) return nullptr;
    const bool withTemplate = HasTemplate(fields[kTemplate]);
    if (fields.size() < (withTemplate ? kFieldsWithTemplate : kFieldsWithoutTemplate)) return nullptr;
    const std::string& path = fields[kPath];
    const size_t slash = path.rfind('/');
    const Handle<Transform> parent = FindOrCreateParent(slash == std::string::npos ? path : path.substr(0, slash));
    return withTemplate ? BuildFromTemplate(fields, item, parent) : BuildWithoutTemplate(fields, item, parent);
}

Handle<Transform> SceneNodeImport::FindOrCreateParent(const std::string& path) {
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
            next = &created->GetTransform();
        }
        current = next;
    }
    return current;
}

Handle<SceneObject> SceneNodeImport::BuildFromTemplate(const std::vector<std::string>& fields,
                                                       const Data::SceneItemData& item, Handle<Transform> parent) {
    const std::string source = fields[kTemplate];
    const std::string bareName = std::filesystem::path(source).stem().string();
    const std::string name = WithoutMarker(LastSegment(fields[kPath]));
    // The read may answer later, when another read holds its bundle; the object is then still placed.
    const auto built = std::make_shared<Handle<SceneObject>>();
    const auto arrive = [built, source, name, parent, item](Handle<SceneObject> instance, int) {
        if (!instance) return;
        ResourceLoader::AddLifeRef(instance, source);
        instance->SetName(name);
        instance->GetTransform().SetParent(parent, false);
        Place(*instance, item);
        *built = instance;
    };
    ResourceLoader::ReadSimpleResSync<SceneObject>(nullptr, bareName, arrive);
    return *built;
}

Handle<SceneObject> SceneNodeImport::BuildWithoutTemplate(const std::vector<std::string>& fields,
                                                          const Data::SceneItemData& item, Handle<Transform> parent) {
    const std::string& path = fields[kPath];
    if (path.find('/') == std::string::npos) return nullptr;
    const std::string name = LastSegment(path);
    Handle<SceneObject> object;
    if (IsCube(fields[kTemplate])) {
        object = MakeCube(name);
        // Placeholders belong to the battle, and go with it.
        m_ListCacheBuild.push_back(object);
    } else {
        const int index = ChildIndex(fields[kChildIndex]);
        if (parent && index != -1 && index >= 0 && index < parent->ChildCount()) {
            object = &parent->Child(index)->Owner();
        } else {
            object = SceneObject::Create(name, parent);
        }
    }
    Place(*object, item);
    return object;
}

void SceneNodeImport::ApplyLightmaps(const Data::SceneNodeData& node, const std::vector<Handle<SceneObject>>& built) {
    for (const Data::object_lightmap_info& entry : node.lightmapData) {
        if (entry.arrayIndex >= built.size() || !built[entry.arrayIndex]) continue;
        const auto renderer = built[entry.arrayIndex]->GetComponent<Engine::Renderer>();
        if (!renderer) continue;
        renderer->SetLightmapIndex(entry.lightmapIndex);
        renderer->SetLightmapScaleOffset(entry.ScaleOffset());
    }
}

void SceneNodeImport::Clear() {
    for (const Handle<SceneObject>& object : m_ListCacheBuild) {
        if (object) object->DestroyNow();
    }
    m_ListCacheBuild.clear();
}

}  // namespace GameFramework
