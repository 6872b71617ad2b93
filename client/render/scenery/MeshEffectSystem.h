#pragma once

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Gradient.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace Engine

namespace GameFramework {

/// Animates a group of small mesh copies placed by the content: each turns to the camera and steps through a
/// sprite-sheet grid from a random first frame, once every `interval` seconds. Each copy gets its own mesh, whose
/// UV channel 0 is `uvBuffer`; a step writes channel 1 as (cell offset, cell size) and channel 2 as the tint, which
/// the effect shader combines with "offsetMul" and "offsetAdd".
class MeshEffectSystem : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// One frame step of every copy, as the per-frame call makes once `interval` has passed.
    void StepFrames();

    float lifeTime = 1;
    bool looping = true;
    Engine::Color color = Engine::Color::White();
    bool isFrameAnimation = false;
    int gridX = 4;
    int gridY = 4;
    int startFrame = 0;
    int endFrame = 3;
    bool isGradientColor = true;
    Engine::Gradient gradientColor;
    bool isBillboard = true;
    bool isYBoardboard = true;
    std::vector<Engine::Vector4> uvBuffer;
    std::shared_ptr<Engine::Mesh> sharedMesh;
    std::shared_ptr<Engine::Material> sharedMaterial;
    /// Parallel: entry i of each is the same copy.
    std::vector<Engine::Handle<Engine::MeshRenderer>> meshFilters;
    std::vector<Engine::Handle<Engine::MeshRenderer>> meshRenders;
    std::vector<Engine::Handle<Engine::Transform>> meshTransforms;

    float _time = 0;
    float interval = 0;
    Engine::Vector2 mainTiling{1, 1};
    std::vector<int> sheetData;
    Engine::Handle<Engine::Camera> cam;
    Engine::Handle<Engine::Transform> camTrans;

private:
    void Face();
    void Show(size_t copy);

    /// The meshes made for the copies at the last enable. Only these die with the component: until it is enabled
    /// with an effect mesh, the copies draw the meshes that the content gave them, which others may share.
    std::vector<std::shared_ptr<Engine::Mesh>> m_copies;
};

}  // namespace GameFramework
