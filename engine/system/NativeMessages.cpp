// Messages from the native side, handed to the scene object that they name on the main thread.
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Value.h"
#include "engine/system/Native.h"

namespace Engine::Native {

void SendMessage(std::string objectName, std::string method, std::string text) {
    MainThread::Post([objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
        const Handle<SceneObject> object = Scene::Find(objectName);
        if (!object || !object->SendMessage(method, Engine::Value(text))) {
            Log::Warning("Nobody took the native message {} for the object {}", method, objectName);
        }
    });
}

}  // namespace Engine::Native
