#include "client/resources/manager/AssetRead.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"

namespace Hzn::Framework::Managers {

AssetRead AssetRead::Instantiating(ReadCallback<Engine::SceneObject> callback) {
    const bool hadReceiver = static_cast<bool>(callback);
    return {AssetFetch::Of<Engine::ObjectTemplate>(),
            [callback, hadReceiver](const AssetPointer& asset, int requestId) {
                // An instance made for a caller that has gone would stay in the scene for good.
                if (hadReceiver && !callback) return;
                const auto objectTemplate = std::dynamic_pointer_cast<Engine::ObjectTemplate>(asset);
                Engine::Handle<Engine::SceneObject> instance;
                if (objectTemplate && !objectTemplate->IsDestroyed()) instance = objectTemplate->Instantiate();
                callback(instance, requestId);
            }};
}

}  // namespace Hzn::Framework::Managers
