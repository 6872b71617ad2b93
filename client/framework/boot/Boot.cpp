#include "client/framework/boot/Boot.h"

#include "client/data/language/LanguageFontManager.h"
#include "client/framework/boot/AppConfig.h"
#include "client/framework/boot/Framework.h"
#include "client/framework/boot/GameStart.h"
#include "client/platform/console/Console.h"
#include "client/platform/device/CheckScreenOrientation.h"
#include "client/platform/video/DeviceVideo.h"
#include "client/render/posteffects/AfterEffectControl.h"
#include "client/render/posteffects/RapidBlurEffect.h"
#include "client/render/posteffects/RzPostEffects.h"
#include "client/resources/manager/ShaderMgr.h"
#include "client/resources/package/BuiltInPackage.h"
#include "client/ui/keyboard/KeyboardAdapter.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/video/VideoPlayer.h"

namespace GameFramework {
namespace {

using namespace Engine;

/// Content and scripts know layers by name, and some scripts by number, so these keep their places.
void NameLayers() {
    Layers::SetName(4, "Water");
    int layer = 8;
    for (const char* name : {"VUI", "Video", "NotBlur", "Char", "Terrain", "SceneTop", "OpenCountry", "MainCity",
                             "MainCity_Shadow", "MainCity_Reflect", "MainCity_Reflect_1"}) {
        Layers::SetName(layer++, name);
    }
}

/// The one camera that the login screen, the city and the world map share.
void AddMainCamera() {
    const Handle<SceneObject> object = SceneObject::Create("Main Camera");
    object->SetTag(std::string(Camera::kMainTag));
    object->SetSurvivesSceneLoad(true);
    const Handle<Camera> camera = object->AddComponent<Camera>();
    camera->SetDepth(-1);
    camera->SetBackgroundColor(Color::Black());
    camera->SetCullingMask(~Layers::Mask({"UI", "VUI", "Video"}));

    // The screen effects that the scenes and scripts switch, in the order in which they draw.
    const auto post = object->AddComponent<ImageEffects::RzPostEffects>();
    post->m_UberShader = Hzn::Framework::Managers::ShaderMgr::Find("ImageEffect/RzPostEffects");
    post->SetEnabled(false);
    object->AddComponent<AfterEffectControl>()->SetEnabled(false);
    object->AddComponent<RapidBlurEffect>()->SetEnabled(false);
}

void AddDeviceObject() {
    const Handle<SceneObject> object = SceneObject::Create("Device");
    object->SetSurvivesSceneLoad(true);
    object->AddComponent<VideoPlayer>();
    object->AddComponent<DeviceVideo>();
    object->AddComponent<CheckScreenOrientation>();
}

}  // namespace

void Boot() {
    if (!Engine::BuiltInResources::Mounted()) Core::BuiltInPackage::Mount();

    // The scene only logs what a hook throws, so a bad configuration has to be found before the first hook reads it.
    AppConfig::Load();
    Console::StartIfAsked();
    Data::LanguageFontManager::HookIntoToolkit();

    NameLayers();
    AddMainCamera();
    ZEB::KeyBoard::KeyboardAdapter::Install();
    // What the game itself wants there from the start, such as its sound settings.
    if (const auto scene = BuiltInResources::Load<ObjectTemplate>("BootScene")) scene->Instantiate();
    Framework::Instance().AppGameManager();
    AddDeviceObject();
    Engine::SceneObject::Create("GameStart")->AddComponent<GameStart>();
}

}  // namespace GameFramework
