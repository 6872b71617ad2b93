#pragma once

#include <string>

#include "engine/scene/SceneObject.h"

namespace GameFramework {

/// The one `T` of a service that lives on an object of its own, named `name`, which survives scene loads. The object is
/// made by the first call, and made again by the first call after something destroyed it. Main thread only.
template <class T>
Engine::Handle<T> SurvivingInstance(const std::string& name) {
    static Engine::Handle<T> instance;
    if (!instance) {
        const Engine::Handle<Engine::SceneObject> object = Engine::SceneObject::Create(name);
        object->SetSurvivesSceneLoad(true);
        instance = object->template AddComponent<T>();
    }
    return instance;
}

}  // namespace GameFramework
