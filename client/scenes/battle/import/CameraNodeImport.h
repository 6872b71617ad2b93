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

/// Finds or makes the camera at a description's node path and configures it; an empty path gives none.
Engine::Handle<Engine::Camera> ImportCameraNode(const Data::SceneCameraData& data);

/// The battle's main camera, configured once and kept until `Clear`.
class CameraNodeImport : public ISceneNodeImport {
public:
    void Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) override;
    void Clear() override { m_TargetCamera = nullptr; }

    Engine::Handle<Engine::Camera> TargetCamera() const { return m_TargetCamera; }

private:
    Engine::Handle<Engine::Camera> m_TargetCamera;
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
