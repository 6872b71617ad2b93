#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// The base of a component that the scene has one of. Main thread only.
template <class T>
class MonoSingleton : public Engine::ScriptComponent {
public:
    /// The first of its kind, else one found in the scene, else a new one on an object of its own.
    static Engine::Handle<T> Instance() {
        if (!m_instance) m_instance = Engine::Scene::FindComponent<T>();
        if (!m_instance) m_instance = Engine::SceneObject::Create("UpdateManager")->template AddComponent<T>();
        return m_instance;
    }

    static void SetInstance(Engine::Handle<T> instance) { m_instance = instance; }

    void OnCreate() override {
        if (!m_instance) m_instance = static_cast<T*>(this);
    }

private:
    static inline Engine::Handle<T> m_instance;
};

}  // namespace GameFramework
