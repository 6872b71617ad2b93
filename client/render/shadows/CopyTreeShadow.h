#pragma once

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Material;
class SceneObject;
}  // namespace Engine

namespace GameFramework {

/// A scene-building tool: copies the objects below it as flat shadow meshes, offset and given a shadow material.
/// The copies are ordinary objects, saved with the scene once made.
class CopyTreeShadow : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    void CopyTree();
    void CopyTreeData();
    void DestroyTreeData();

    std::vector<Engine::Handle<Engine::SceneObject>> treeShodowObjects;
    Engine::Vector3 eulerAngle{0};
    Engine::Vector3 positionOffest{0};
    Engine::Vector3 scaleOffest{0};
    Engine::Color showColor = Engine::Color::White();
    std::shared_ptr<Engine::Material> shadowMaterial;
};

}  // namespace GameFramework
