/*
 * Turns the laid-out scene into a description and writes it as a file. `Create` lets the subclass
 * fill the list of node exporters, and `Describe` then passes one fresh settings object through
 * them in list order, each filling its own part. `Export` serializes the result. An exporter whose
 * object is not in the scene leaves its part as the fresh settings had it, so a partly laid-out
 * scene still gives a description.
 */
#include "client/scenes/battle/export/SceneExportBase.h"

#include "client/data/records/Formatter.h"
#include "client/data/records/SceneRecords.h"
#include "client/framework/tools/Hierarchy.h"
#include "client/scenes/battle/BattleGround.h"
#include "client/scenes/battle/import/BattleSceneImport.h"
#include "engine/base/File.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Device.h"

namespace GameFramework {

using Engine::Handle;
using Engine::Transform;

namespace {

constexpr std::string_view kCameraRoot = "[Camera]";

// Shared by the main and the shot cameras. Position and rotation are read through the same kind of
// accessors that the camera import sets, not the local ones, so the parents' placement is
// included.
Data::SceneCameraData Describe(const Engine::Camera& camera, std::string nodePath) {
    const Transform& transform = camera.GetTransform();
    const Engine::Vector3 position = transform.Position(), rotation = transform.EulerAngles();
    const Engine::Rect& viewport = camera.Viewport();
    const Engine::Color& background = camera.BackgroundColor();
    Data::SceneCameraData data;
    data.nodePath = std::move(nodePath);
    data.tag = camera.Owner().Tag();
    data.position = position;
    data.rotation = rotation;
    // The cast keeps the bits: a mask of all 32 layers is stored as -1, and the import's cast back
    // to unsigned restores it.
    data.cullingMask = static_cast<std::int32_t>(camera.CullingMask());
    data.projection = camera.Orthographic();
    data.fieldOfView = camera.FieldOfView();
    data.clippingPlanes = {camera.NearClip(), camera.FarClip()};
    // Width and height travel in the third and fourth places, where the camera import reads them.
    data.viewportXYZW = {viewport.x, viewport.y, viewport.width, viewport.height};
    data.backgroundColor = {background.r, background.g, background.b, background.a};
    return data;
}

/// Global lighting and the lightmaps' file names.
class LightNodeExport : public ISceneNodeExport {
public:
    void Export(Data::SceneDataSettings& settings) override {
        const Engine::Lighting& lighting = Engine::Lighting::Current();
        // The settings must already hold a lighting record, as it is dereferenced unchecked.
        Data::scene_lighting& out = *settings.globalLighting;
        out.ambientColorR = Data::ToLightingCode(lighting.ambient.r);
        out.ambientColorG = Data::ToLightingCode(lighting.ambient.g);
        out.fambientColorB = Data::ToLightingCode(lighting.ambient.b);
        out.fog = lighting.fog;
        out.fogColorR = Data::ToLightingCode(lighting.fogColor.r);
        out.fogColorG = Data::ToLightingCode(lighting.fogColor.g);
        out.fogColorB = Data::ToLightingCode(lighting.fogColor.b);
        out.fogMode = static_cast<std::uint8_t>(lighting.fogMode);
        out.fogDensity = Data::ToLightingCode(lighting.fogDensity);
        out.fogStartDistance = Data::ToLightingCode(lighting.fogStart);
        out.fogEndDistance = Data::ToLightingCode(lighting.fogEnd);
        for (size_t slot = 0; slot < lighting.lightmaps.size(); ++slot) {
            // An empty slot is skipped but keeps its number: with slots 0 and 2 filled, the keys
            // are 0 and 2, so the indices that renderers store still fit.
            if (lighting.lightmaps[slot])
                settings.lightmapData.lightmap[static_cast<std::int32_t>(slot)] = lighting.lightmaps[slot]->Name();
        }
    }
};

/// Every object below one node, depth first, as items without template, with the lightmaps of their renderers.
class SceneNodeExport : public ISceneNodeExport {
public:
    explicit SceneNodeExport(std::string nodePath) : m_nodePath(std::move(nodePath)) {}

    void Export(Data::SceneDataSettings& settings) override {
        const Handle<Engine::SceneObject> node = Engine::Scene::Find(m_nodePath);
        // A missing node gets no entry, while one without children gets an empty entry from the
        // lookup below.
        if (!node) return;
        Data::SceneNodeData& data = settings.nodeData[m_nodePath];
        Visit(node->GetTransform(), data);
    }

private:
    // Appends each child before its own children, so a parent precedes its descendants in the
    // list. For A with child B, followed by A's sibling C, the order is A, B, C. The start node
    // itself is not listed, only what lies below it.
    void Visit(Transform& parent, Data::SceneNodeData& data) {
        for (const Handle<Transform>& child : parent.Children()) {
            if (!child) continue;
            // Taken before the append, so it is the position of this child's item, by which the
            // lightmap record refers to it.
            const int index = static_cast<int>(data.objs.size());
            Data::SceneItemData& item = data.objs.emplace_back();
            // No template, a path from the top, and a new object at import.
            item.objNamePath = "@@|" + TransformPathExtensions::GetPath(*child) + "||-1";
            item.itemTransInfo = Data::item_trans_info::CreateTransInfo(*child, true);
            item.isActiveSelf = child->Owner().ActiveSelf();
            const auto renderer = child->Owner().GetComponent<Engine::Renderer>();
            // A negative index means that the renderer has no lightmap. The record stores both
            // numbers as bytes, so an object at position 256 or later is still exported as an
            // item, but without a lightmap record; a plain cast would wrap 256 to 0 and point at
            // the first item.
            if (renderer && renderer->LightmapIndex() >= 0 && index < 256 && renderer->LightmapIndex() < 256) {
                const Engine::Vector4& offset = renderer->LightmapScaleOffset();
                data.lightmapData.push_back({static_cast<std::uint8_t>(index),
                                             static_cast<std::uint8_t>(renderer->LightmapIndex()), offset.x, offset.y,
                                             offset.z, offset.w});
            }
            // Comes last because the recursion appends to the same list, which may move its
            // elements; `item` must not be used after it.
            Visit(*child, data);
        }
    }

    std::string m_nodePath;
};

class CameraNodeExport : public ISceneNodeExport {
public:
    void Export(Data::SceneDataSettings& settings) override {
        const Handle<Engine::SceneObject> node = Engine::Scene::Find(BattleGround::kBattleCameraPath);
        const auto camera = node ? node->GetComponent<Engine::Camera>() : nullptr;
        // Without the object or its camera, the main camera's data stays as the fresh settings had
        // it.
        if (camera) settings.mainCameraData = Describe(*camera, std::string(BattleGround::kBattleCameraPath));
    }
};

class SubCameraNodeExport : public ISceneNodeExport {
public:
    void Export(Data::SceneDataSettings& settings) override {
        const Handle<Engine::SceneObject> root = Engine::Scene::Find(kCameraRoot);
        if (!root) return;
        for (const Handle<Engine::Camera>& camera : root->GetComponentsInChildren<Engine::Camera>(true)) {
            // The shot camera import accepts this same tag, so other cameras below the root are
            // left out here.
            if (camera->Owner().Tag() != BattleSceneImport::kShotTag) continue;
            settings.listSubCameraData.push_back(
                Describe(*camera, TransformPathExtensions::GetPath(camera->GetTransform())));
        }
    }
};

}  // namespace

// The list is filled by `Create`, not by the constructor; an exporter constructed directly has no
// nodes and returns just the settings that `ForExport` gives.
Data::SceneDataSettings SceneExportBase::Describe(const std::string& sceneName) const {
    Data::SceneDataSettings settings = Data::SceneDataSettings::ForExport(sceneName);
    for (const auto& node : m_ListNode) node->Export(settings);
    return settings;
}

std::filesystem::path SceneExportBase::Export(const std::string& sceneName) const {
    const std::filesystem::path path = std::filesystem::path(Engine::Device::DataFolder()) / "ResourcesAssets/Battle" /
                                       sceneName / (sceneName + ".bytes");
    Engine::File::Write(path, Data::Serialize(Describe(sceneName)));
    return path;
}

// The three tree paths are the keys of the exported node data and must stay the same as those in
// `BattleSceneImport::_InitNode`. One exporter covers both lighting and lightmap names, for which
// the import side has two importers.
void BattleSceneExport::_InitNode() {
    AddNode(std::make_unique<LightNodeExport>());
    AddNode(std::make_unique<SceneNodeExport>("[Art]/point"));
    AddNode(std::make_unique<SceneNodeExport>("[Root]"));
    AddNode(std::make_unique<SceneNodeExport>("[Effect]"));
    AddNode(std::make_unique<CameraNodeExport>());
    AddNode(std::make_unique<SubCameraNodeExport>());
}

}  // namespace GameFramework
