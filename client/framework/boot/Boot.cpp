#include "client/framework/boot/Boot.h"

#include "client/framework/boot/AppConfig.h"
#include "client/framework/boot/Framework.h"
#include "client/framework/boot/GameStart.h"
#include "client/resources/package/BuiltInPackage.h"
#include "engine/assets/BuiltInResources.h"

namespace GameFramework {

void Boot() {
    if (!Engine::BuiltInResources::Mounted()) Core::BuiltInPackage::Mount();

    // The scene only logs what a hook throws, so a bad configuration has to be found before the first hook reads it.
    AppConfig::Load();

    Framework::Instance().AppGameManager();
    // TODO(platform): add the first scene's object with the DeviceVideo component
    Engine::SceneObject::Create("GameStart")->AddComponent<GameStart>();
}

}  // namespace GameFramework
