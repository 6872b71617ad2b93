#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "client/scenes/battle/import/CoveredObjects.h"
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

/// How many shot cameras a battle configures: a battle has a handful, each draws the whole battle in every frame, and
/// its path may make a chain of objects.
inline constexpr size_t kMostShots = 64;

/// A camera that an import found or made at a description's node path and configured, and what giving it back takes
/// away: the nodes made for it, or, at an object that the scene had already (a description may name the client's own
/// "Main Camera"), the camera added to it or the settings of the camera it had. An object found is never destroyed.
/// Imports that configure one camera found give it back in any order; the last one puts back what the first found.
class ImportedCamera {
public:
    /// An empty path gives none.
    static ImportedCamera Import(const Data::SceneCameraData& data);

    Engine::Handle<Engine::Camera> Camera() const { return m_camera; }
    /// The outermost node made for it; none when the whole path was there.
    Engine::Handle<Engine::SceneObject> MadeNode() const { return m_made; }
    /// Once; the camera is forgotten.
    void GiveBack();

private:
    Engine::Handle<Engine::Camera> m_camera;
    /// The outermost node made; none when the whole path was there.
    Engine::Handle<Engine::SceneObject> m_made;
};

/// The battle's main camera, configured once and kept until `Clear`, which forgets it and takes away the nodes that
/// the import made for it: no scene load does that here, and a camera left behind would go on drawing, tagged as the
/// main camera, over the next scene.
class CameraNodeImport : public ISceneNodeImport {
public:
    void Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) override;
    void Clear() override;
    void SetShown(bool shown) override { m_covered.SetShown(shown); }

    Engine::Handle<Engine::Camera> TargetCamera() const { return m_TargetCamera.Camera(); }

private:
    ImportedCamera m_TargetCamera;
    CoveredObjects m_covered;
};

/// The shot cameras: every described camera with the importer's tag, up to `kMostShots`. `Clear` gives them back: the
/// ones it made go.
class SubCameraNodeImport : public ISceneNodeImport {
public:
    explicit SubCameraNodeImport(std::string cameraTag) : m_CameraTag(std::move(cameraTag)) {}

    void Import(const std::shared_ptr<const Data::SceneDataSettings>& settings, const Done& done) override;
    void Clear() override;
    void SetShown(bool shown) override { m_covered.SetShown(shown); }

private:
    std::string m_CameraTag;
    std::vector<ImportedCamera> m_ListGOCamera;
    CoveredObjects m_covered;
};

}  // namespace GameFramework
