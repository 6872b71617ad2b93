#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/graphics/PropertyBlock.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Material;
class Mesh;
class ObjectTemplate;
}  // namespace Engine

namespace GameFramework {

class RzInstancePrefabs;

/// Draws the copies placed under `rootNode` as one instanced draw per template, or one per detail level of a "_lod"
/// template, and hides the copies themselves. The copies are read once, when the component starts; culling is left
/// to the scenery shader, which gets the main camera's frustum planes as "_PlaneNormal0".."_PlaneNormal5" and each
/// instance's sphere as "_PositionArray" and "_Radius". The draws and the planes of each painter that ran its
/// per-frame call go out once the camera has moved for the frame, just before it is drawn, so that both the levels
/// and the planes are those of the view that the frame shows.
class RzInstancePainter : public Engine::ScriptComponent {
public:
    enum Level { Full, Middle, Low, LevelCount };

    /// Squared distances from the camera below which an instance takes the full or the middle level.
    static constexpr float kFullDistanceSquared = 100;
    static constexpr float kMiddleDistanceSquared = 1000;

    /// Instances of one template at one level, in the order of the placed copies.
    struct Instances {
        std::vector<Engine::Matrix4> matrices;
        std::vector<Engine::Vector4> positions;
        std::vector<float> radii;
        Engine::PropertyBlock block;

        void Clear();
        void Add(const Instances& from, size_t index);
        /// Sets "_PositionArray" and "_Radius" on the block.
        void Publish();
    };

    /// One template met among the copies, in the order in which it was first met.
    struct Painted {
        std::shared_ptr<Engine::ObjectTemplate> prefab;
        bool lod = false;
        std::array<std::shared_ptr<Engine::Mesh>, LevelCount> meshes;
        std::array<std::shared_ptr<Engine::Material>, LevelCount> materials;
        Instances all;                             ///< Frozen when prepared.
        std::array<Instances, LevelCount> levels;  ///< Chosen anew each frame while detail levels are in use.
    };

    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;
    void OnUpdate() override;

    /// Reads the copies under `rootNode`, then hides it. Copies that match no usable template are left out.
    void Prepare();
    /// Sorts every instance into its level by its distance from `eye`.
    void ChooseLevels(const Engine::Vector3& eye);
    /// Publishes the frustum planes of the main camera as it stands now.
    void PublishPlanes();
    /// Publishes the planes and issues this frame's draws, the levels chosen from where the main camera stands now.
    /// Run for each painter that ran its per-frame call, once the frame's camera work is done.
    void Paint();

    const std::vector<Painted>& Templates() const { return m_painted; }
    bool LodEnabled() const { return lodEnabled; }
    const std::array<Engine::Plane, 6>& CameraPlanes() const { return m_CameraPlanes; }

    Engine::Handle<Engine::Transform> rootNode;
    std::shared_ptr<RzInstancePrefabs> prefabs;

private:
    Painted* Match(const Engine::SceneObject& copy);
    bool Record(Painted& painted);
    void Draw(const Painted& painted, Level level, const Instances& instances) const;

    std::vector<Painted> m_painted;
    std::array<Engine::Plane, 6> m_CameraPlanes{};
    bool lodEnabled = false;
    bool m_prepared = false;
};

}  // namespace GameFramework
