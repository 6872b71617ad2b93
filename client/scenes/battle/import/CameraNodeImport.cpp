#include "client/scenes/battle/import/CameraNodeImport.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "client/data/records/SceneRecords.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/tools/Util.h"
#include "client/platform/quality/ResolutionSetMode.h"
#include "client/scenes/battle/import/SceneNodeImport.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using Engine::Handle;
using Engine::SceneObject;
using Engine::Transform;

namespace {

Handle<Transform> ChildNamed(const Transform& parent, std::string_view name) {
    for (const Handle<Transform>& child : parent.Children()) {
        if (child && child->Owner().Name() == name) return child;
    }
    return nullptr;
}

/// Each part of the description that is no number or endless, or clip planes that hold no depth, would hand the
/// picture and every ray or screen position from the camera infinities: such a part is left as the camera has it.
void Configure(Engine::Camera& camera, const Data::SceneCameraData& data) {
    SceneObject& object = camera.Owner();
    std::vector<std::string_view> refused;
    object.SetTag(data.tag);
    if (AllFinite({data.position.x, data.position.y, data.position.z})) {
        object.GetTransform().SetPosition({data.position.x, data.position.y, data.position.z});
    } else {
        refused.push_back("position");
    }
    if (AllFinite({data.rotation.x, data.rotation.y, data.rotation.z})) {
        object.GetTransform().SetEulerAngles({data.rotation.x, data.rotation.y, data.rotation.z});
    } else {
        refused.push_back("rotation");
    }
    camera.SetCullingMask(static_cast<uint32_t>(data.cullingMask));
    camera.SetOrthographic(data.projection);
    // The camera takes an angle of view that shows nothing as the nearest one that does.
    camera.SetFieldOfView(data.fieldOfView);
    const float nearClip = data.clippingPlanes.x, farClip = data.clippingPlanes.y;
    if (AllFinite({nearClip, farClip}) && farClip > nearClip) {
        camera.SetNearClip(nearClip);
        camera.SetFarClip(farClip);
    } else {
        refused.push_back("clip planes");
    }
    const Engine::Vector4 area = static_cast<Engine::Vector4>(data.viewportXYZW);
    if (AllFinite({area.x, area.y, area.z, area.w})) {
        const Engine::Rect viewport{area.x, area.y, area.z, area.w};
        camera.SetViewport(viewport);
        // A camera described over the whole screen is laid out for a screen of the design's shape: on a taller one it
        // keeps to the band that every other scene camera keeps to, or its wide shots lose their sides and it draws
        // over the bars. A part of the screen that the description asks for stays as it is.
        if (viewport == Engine::Rect{0, 0, 1, 1}) ResolutionSetMode::SetCameraViewPortRect(&camera);
    } else {
        refused.push_back("viewport");
    }
    const Engine::Vector4 background = static_cast<Engine::Vector4>(data.backgroundColor);
    if (AllFinite({background.x, background.y, background.z, background.w})) {
        camera.SetBackgroundColor({background.x, background.y, background.z, background.w});
    } else {
        refused.push_back("background colour");
    }
    if (!refused.empty()) {
        Debug::LogError(fmt::format("battle camera {}: {} not applied: no number, or clip planes that hold no depth",
                                    data.nodePath.substr(0, kShownPath), fmt::join(refused, ", ")));
    }
}

/// What a camera found at a described path had before the first import that configured it.
struct FoundCamera {
    Handle<Engine::Camera> camera;
    /// The import added the camera to the object it found, and takes it away again.
    bool added = false;
    /// The imports that hold it now.
    int holders = 0;
    std::string tag;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    uint32_t cullingMask = 0;
    bool orthographic = false;
    float fieldOfView = 0, nearClip = 0, farClip = 0;
    Engine::Rect viewport;
    Engine::Color backgroundColor;
};

std::vector<FoundCamera>& FoundCameras() {
    // Never destroyed: a battle may stand when the process ends, and its handles must not outlive the scene's books.
    static auto& found = *new std::vector<FoundCamera>;
    std::erase_if(found, [](const FoundCamera& each) { return !each.camera; });
    return found;
}

void Hold(Engine::Camera& camera, bool added) {
    std::vector<FoundCamera>& found = FoundCameras();
    const auto held = std::ranges::find(found, &camera, [](const FoundCamera& each) { return each.camera.Get(); });
    if (held != found.end()) {
        ++held->holders;
        return;
    }
    const SceneObject& object = camera.Owner();
    found.push_back({&camera, added, 1, object.Tag(), object.GetTransform().LocalPosition(),
                     object.GetTransform().LocalRotation(), camera.CullingMask(), camera.Orthographic(),
                     camera.FieldOfView(), camera.NearClip(), camera.FarClip(), camera.Viewport(),
                     camera.BackgroundColor()});
}

void Release(const Handle<Engine::Camera>& camera) {
    std::vector<FoundCamera>& found = FoundCameras();
    const auto held = std::ranges::find(found, camera.Get(), [](const FoundCamera& each) { return each.camera.Get(); });
    if (held == found.end() || --held->holders > 0) return;
    const FoundCamera was = *held;
    found.erase(held);
    if (was.added) return camera->DestroyNow();
    SceneObject& object = camera->Owner();
    object.SetTag(was.tag);
    object.GetTransform().SetLocalPosition(was.position);
    object.GetTransform().SetLocalRotation(was.rotation);
    camera->SetCullingMask(was.cullingMask);
    camera->SetOrthographic(was.orthographic);
    camera->SetFieldOfView(was.fieldOfView);
    camera->SetNearClip(was.nearClip);
    camera->SetFarClip(was.farClip);
    camera->SetViewport(was.viewport);
    camera->SetBackgroundColor(was.backgroundColor);
}

}  // namespace

ImportedCamera ImportedCamera::Import(const Data::SceneCameraData& data) {
    ImportedCamera imported;
    if (NestsTooDeep(data.nodePath)) return imported;
    Handle<Transform> node;
    for (const std::string& segment : Util::GetSplitArray(data.nodePath, '/')) {
        if (segment.empty()) continue;
        Handle<Transform> next;
        if (!node) {
            if (const Handle<SceneObject> top = Engine::Scene::Find(segment)) next = &top->GetTransform();
        } else {
            next = ChildNamed(*node, segment);
        }
        if (!next) {
            next = &SceneObject::Create(segment, node)->GetTransform();
            if (!imported.m_made) imported.m_made = &next->Owner();
        }
        node = next;
    }
    if (!node) return imported;
    const Handle<Engine::Camera> had = node->Owner().GetComponent<Engine::Camera>();
    imported.m_camera = had ? had : node->Owner().AddComponent<Engine::Camera>();
    if (!imported.m_made) Hold(*imported.m_camera, !had);
    Configure(*imported.m_camera, data);
    return imported;
}

void ImportedCamera::GiveBack() {
    if (m_made) {
        m_made->DestroyNow();
    } else if (m_camera) {
        Release(m_camera);
    }
    m_made = nullptr;
    m_camera = nullptr;
}

void CameraNodeImport::Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) {
    if (settings && !m_TargetCamera.Camera()) {
        m_TargetCamera = ImportedCamera::Import(settings->mainCameraData);
        m_covered.Made(m_TargetCamera.MadeNode());
    }
    done();
}

void CameraNodeImport::Clear() {
    m_TargetCamera.GiveBack();
    m_covered.Forget();
}

void SubCameraNodeImport::Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) {
    Clear();
    if (settings) {
        for (const Data::SceneCameraData& data : settings->listSubCameraData) {
            if (data.tag != m_CameraTag) continue;
            if (m_ListGOCamera.size() == kMostShots) {
                Debug::LogError(
                    fmt::format("battle {}: only its first {} shot cameras are configured, as a battle "
                                "configures at most {}",
                                settings->sceneName, kMostShots, kMostShots));
                break;
            }
            ImportedCamera camera = ImportedCamera::Import(data);
            if (!camera.Camera()) continue;
            m_ListGOCamera.push_back(camera);
            m_covered.Made(camera.MadeNode());
        }
    }
    done();
}

void SubCameraNodeImport::Clear() {
    for (ImportedCamera& camera : m_ListGOCamera) camera.GiveBack();
    m_ListGOCamera.clear();
    m_covered.Forget();
}

}  // namespace GameFramework
