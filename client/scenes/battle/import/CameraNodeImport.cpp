#include "client/scenes/battle/import/CameraNodeImport.h"

#include "client/data/records/SceneRecords.h"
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

void Configure(Engine::Camera& camera, const Data::SceneCameraData& data) {
    SceneObject& object = camera.Owner();
    object.SetTag(data.tag);
    object.GetTransform().SetPosition({data.position.x, data.position.y, data.position.z});
    object.GetTransform().SetEulerAngles({data.rotation.x, data.rotation.y, data.rotation.z});
    camera.SetCullingMask(static_cast<uint32_t>(data.cullingMask));
    camera.SetOrthographic(data.projection);
    camera.SetFieldOfView(data.fieldOfView);
    camera.SetNearClip(data.clippingPlanes.x);
    camera.SetFarClip(data.clippingPlanes.y);
    const Engine::Rect viewport{data.viewportXYZW.x, data.viewportXYZW.y, data.viewportXYZW.z, data.viewportXYZW.w};
    camera.SetViewport(viewport);
    // A camera described over the whole screen is laid out for a screen of the design's shape: on a taller one it keeps
    // to the band that every other scene camera keeps to, or its wide shots lose their sides and it draws over the
    // bars. A part of the screen that the description asks for stays as it is.
    if (viewport == Engine::Rect{0, 0, 1, 1}) ResolutionSetMode::SetCameraViewPortRect(&camera);
    camera.SetBackgroundColor(
        {data.backgroundColor.x, data.backgroundColor.y, data.backgroundColor.z, data.backgroundColor.w});
}

}  // namespace

Handle<Engine::Camera> ImportCameraNode(const Data::SceneCameraData& data, Handle<SceneObject>* made) {
    if (made) *made = nullptr;
    if (NestsTooDeep(data.nodePath)) return nullptr;
    Handle<Transform> node;
    Handle<SceneObject> outermost;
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
            if (!outermost) outermost = &next->Owner();
        }
        node = next;
    }
    if (made) *made = outermost;
    if (!node) return nullptr;
    const Handle<Engine::Camera> camera = node->Owner().GetOrAddComponent<Engine::Camera>();
    Configure(*camera, data);
    return camera;
}

void CameraNodeImport::Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) {
    if (settings && !m_TargetCamera) m_TargetCamera = ImportCameraNode(settings->mainCameraData, &m_madeNode);
    done();
}

void CameraNodeImport::Clear() {
    m_TargetCamera = nullptr;
    if (m_madeNode) m_madeNode->DestroyNow();
    m_madeNode = nullptr;
}

void SubCameraNodeImport::Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) {
    Clear();
    if (settings) {
        for (const Data::SceneCameraData& data : settings->listSubCameraData) {
            if (data.tag != m_CameraTag) continue;
            if (const Handle<Engine::Camera> camera = ImportCameraNode(data))
                m_ListGOCamera.push_back(&camera->Owner());
        }
    }
    done();
}

void SubCameraNodeImport::Clear() {
    for (const Handle<SceneObject>& object : m_ListGOCamera) {
        if (object) object->DestroyNow();
    }
    m_ListGOCamera.clear();
}

}  // namespace GameFramework
