#pragma once

#include <string>
#include <vector>

#include "client/scenes/battle/import/ISceneNodeImport.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Camera;
class SceneObject;
}  // namespace Engine

namespace GameFramework {

namespace Data {
struct SceneCameraData;
}

/// Finds or makes the camera at a description's node path and configures it; an empty path gives none. `made`, when
/// given, receives the outermost node that had to be made, or nothing when the whole path was there.
Engine::Handle<Engine::Camera> ImportCameraNode(const Data::SceneCameraData& data,
                                                Engine::Handle<Engine::SceneObject>* made = nullptr);

/// The battle's main camera, configured once and kept until `Clear`, which forgets it and takes away the nodes that
/// the import made for it: no scene load does that here, and a camera left behind would go on drawing, tagged as the
/// main camera, over the next scene.
class CameraNodeImport : public ISceneNodeImport {
public:
    void Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) override;
    void Clear() override;

    Engine::Handle<Engine::Camera> TargetCamera() const { return m_TargetCamera; }

private:
    Engine::Handle<Engine::Camera> m_TargetCamera;
    Engine::Handle<Engine::SceneObject> m_madeNode;
};

/// The shot cameras: every described camera with the importer's tag. `Clear` destroys them.
class SubCameraNodeImport : public ISceneNodeImport {
public:
    explicit SubCameraNodeImport(std::string cameraTag) : m_CameraTag(std::move(cameraTag)) {}

    void Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) override;
    void Clear() override;

private:
    std::string m_CameraTag;
    std::vector<Engine::Handle<Engine::SceneObject>> m_ListGOCamera;
};

}  // namespace GameFramework
