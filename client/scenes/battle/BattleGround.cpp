#include "client/scenes/battle/BattleGround.h"

#include <stdexcept>
#include <utility>

#include "client/camera/CameraController.h"
#include "client/framework/events/EventConst.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/events/LuaCall.h"
#include "client/render/posteffects/EffectSwitch.h"
#include "client/scenes/battle/import/BattleSceneImport.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

namespace {

Engine::Handle<Engine::Camera> CameraAt(Engine::Handle<Engine::Camera>& cache, std::string_view path) {
    if (!cache) {
        const Engine::Handle<Engine::SceneObject> object = Engine::Scene::Find(path);
        cache = object ? object->GetComponent<Engine::Camera>() : nullptr;
    }
    return cache;
}

}  // namespace

void BattleGround::OnEnterScene() {
    // The layout lights the battle from its description: an old scene that hides after the battle has entered (a
    // switch of mode 2) leaves that lighting be.
    TakeLighting();
    m_inBattle = true;
    m_hidden = false;
    CameraController::Instance().EnterBattle();
    if (const auto effects = EffectSwitch::Instance()) effects->SetMainCityPostEffects(false);
}

const std::shared_ptr<BattleSceneImport>& BattleGround::SceneImport() {
    if (m_SceneImport) return m_SceneImport;
    m_SceneImport = SceneImportBase::Create<BattleSceneImport>();
    const std::weak_ptr<SceneBase> weak = std::static_pointer_cast<SceneBase>(shared_from_this());
    m_SceneImport->SetLightingTarget([weak]() -> Engine::Lighting& {
        const auto self = std::static_pointer_cast<BattleGround>(weak.lock());
        if (!self || !self->m_hidden) return Engine::Lighting::Current();
        // The scene above has the engine's lighting; hidden under one that lit itself first, the battle had kept none.
        if (!self->m_hiddenLight) self->m_hiddenLight = Engine::Lighting::Current();
        return *self->m_hiddenLight;
    });
    if (m_hidden) m_SceneImport->SetShown(false);
    return m_SceneImport;
}

void BattleGround::ImportBattleScene(const std::string& sceneName) {
    // Built outside the battle, the ground's cameras would draw over the scene shown, and the scripts, told that it is
    // built, would start a battle there; nothing would take it away before the battle's next leaving.
    RequireEntered("ImportBattleScene");
    const std::weak_ptr<SceneBase> weak = std::static_pointer_cast<SceneBase>(shared_from_this());
    SceneImport()->Import(sceneName, [weak](const std::string& name) {
        if (const auto self = std::static_pointer_cast<BattleGround>(weak.lock())) self->__DelayComplete(name);
    });
}

void BattleGround::__DelayComplete(const std::string& /*sceneName*/) {
    luaEnter = true;
    // A handler's error is reported; the battle is built all the same, and entering must not wait on it for good.
    Engine::Log::Guard([this] { OnLoadingUIComplete(); });
    EnterOver();
}

void BattleGround::RequireEntered(std::string_view what) const {
    if (!m_inBattle) throw std::runtime_error(std::string(what) + ": the battle scene has not been entered");
}

void BattleGround::RegisterEvent() {
    // Outside the battle the subscription would last until its next leaving, and every loading window's end in the
    // scenes between would tell the scripts that a battle ground is built.
    RequireEntered("BattleRegisterEvent");
    EventDispatch& bus = EventDispatch::Instance();
    bus.RemoveEvent(EventConst::EVENT_LOADING_UI_COMPLETE, this, &BattleGround::OnLoadingUIComplete);
    bus.AddEvent(EventConst::EVENT_LOADING_UI_COMPLETE, this, &BattleGround::OnLoadingUIComplete);
}

void BattleGround::OnLoadingUIComplete() {
    Util::RaiseLuaEvent(LuaEventConst::BATTLE_LOADING_UI_CALLBACK);
}

Engine::Handle<Engine::Camera> BattleGround::BattleCamera() {
    return CameraAt(m_BattleCamera, kBattleCameraPath);
}
Engine::Handle<Engine::Camera> BattleGround::ShotCamera() {
    return CameraAt(m_ShotCamera, kShotCameraPath);
}

void BattleGround::OnHideScene() {
    // Hidden only once a scene above has lit itself, the battle finds that scene's lighting in force, which is not the
    // battle's to bring back when it shows again.
    if (LightingIsOwn()) m_hiddenLight = Engine::Lighting::Current();
    m_hidden = true;
    if (m_SceneImport) m_SceneImport->SetShown(false);
    SceneBase::OnHideScene();
}

void BattleGround::OnShowScene() {
    m_hidden = false;
    if (m_SceneImport) m_SceneImport->SetShown(true);
    // What a scene's leaving or hiding clears, and the rest of the fog, which a scene above lit by its own record set.
    if (const std::optional<Engine::Lighting> light = std::exchange(m_hiddenLight, std::nullopt)) {
        Engine::Lighting& current = Engine::Lighting::Current();
        current.lightmaps = light->lightmaps;
        current.sky = light->sky;
        current.ambient = light->ambient;
        current.fog = light->fog;
        current.fogMode = light->fogMode;
        current.fogColor = light->fogColor;
        current.fogDensity = light->fogDensity;
        current.fogStart = light->fogStart;
        current.fogEnd = light->fogEnd;
    }
    TakeLighting();
    // The scene laid over the battle gave the player the main camera, which a battle keeps from him.
    CameraController::Instance().EnterBattle();
    SceneBase::OnShowScene();
}

void BattleGround::OnLeaveScene() {
    m_inBattle = false;
    m_hidden = false;
    m_hiddenLight.reset();
    if (EventDispatch::HasInstance()) {
        EventDispatch::Instance().RemoveEvent(EventConst::EVENT_LOADING_UI_COMPLETE, this,
                                              &BattleGround::OnLoadingUIComplete);
    }
    if (m_SceneImport) m_SceneImport->Clear();
    m_SceneImport.reset();
    SceneBase::OnLeaveScene();
}

}  // namespace GameFramework
