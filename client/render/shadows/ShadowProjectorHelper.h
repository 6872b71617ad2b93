#pragma once

#include <memory>

#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Material;
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameFramework {

/// On a shadow projector: the higher its object, the weaker the shadow, by "_ShadowWeakFactor" from 1 to 8.
class ShadowProjectorHelper : public Engine::ScriptComponent {
public:
    static constexpr float kMostWeakening = 8;

    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;
    void OnUpdate() override;

    Engine::Handle<Engine::SceneObject> m_obj;
    std::shared_ptr<Engine::Material> m_mat;
    Engine::Handle<Engine::Transform> m_trans;
    float m_maxHeight = 10;
    float m_minHeight = 2;
    float m_curHeight = 0;
    float m_range = 8;
};

}  // namespace GameFramework
