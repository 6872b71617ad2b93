#include "client/scenes/show/LordShow.h"

#include <utility>

#include "client/audio/AudioManager.h"
#include "client/camera/CameraController.h"
#include "client/camera/TouchInputController.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/platform/quality/ResolutionSetMode.h"
#include "client/render/posteffects/SkinSSSTaPostEffect.h"
#include "client/render/shadows/ConmmanderLightController.h"
#include "client/render/shadows/RzShadowCaster.h"
#include "client/scenes/show/CharacterAction.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Lighting.h"
#include "engine/motion/Animator.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using Engine::Handle;
using Engine::Transform;

const Engine::ComponentClass<LordShow> kRegistered;

void LordShow::InitLordShowBg(Handle<Engine::SceneObject> bgObject, Handle<Engine::SceneObject> lightObject) {
    m_ShowRoot = bgObject;
    const Handle<Transform> camera = bgObject ? bgObject->GetTransform().Find("ShowCamera") : nullptr;
    m_ShowCamer = camera ? camera->Owner().GetComponent<Engine::Camera>() : nullptr;
    CameraController& cameras = CameraController::Instance();
    touchCameraEnabled = cameras.TouchCameraEnabled();
    touchEnabled = cameras.TouchEnabled();
    cameras.SetTouchCameraEnabled(false);
    cameras.SetTouchEnabled(true);
    m_holdsTouch = true;
    if (m_ShowCamer) ResolutionSetMode::SetCameraViewPortRect(m_ShowCamer);
    ResetDrag();
    m_lightObject = lightObject;
    // The display holds the bank once, however often it is set up, so that its disposal gives back no hold of others.
    if (!m_holdsBank) Melvane::AudioManager::LoadBank(std::string(kSoundBank));
    m_holdsBank = true;
    m_heldShadows.Hold({this, &LordShow::OnLevelChosen});
}

void LordShow::OnLevelChosen() {
    // A lord cleared from the display is the scripts' again, who may keep it, and show it elsewhere: its skin would go
    // back on the display's camera, which would draw it into the display's picture.
    if (m_RotateTaget && m_CharacterAction) InitPostEffectsDofForZeb(m_RotateTaget);
}

void LordShow::ResetDrag() {
    m_isPlayWalk = false;
    m_orbit = OrbitInertia();
}

void LordShow::SetShowCharacter(Handle<Engine::SceneObject> characterObject, bool /*isLordShow*/, bool isPlayWalk) {
    if (!characterObject) return;
    // A model placed in another's stead takes the other's skin off the display's camera, which would go on drawing
    // it: the scripts may keep the model they took away.
    ReleaseEffectsSSS();
    m_isPlayWalk = isPlayWalk;
    characterObject->GetTransform().SetLocalPosition(Engine::Vector3(0));
    const Handle<Transform> body = characterObject->GetTransform().Find("body");
    m_RotateTaget = body ? body : &characterObject->GetTransform();
    m_RotateTaget->SetLocalPosition(Engine::Vector3(0));
    m_Animator = m_RotateTaget->Owner().GetComponent<Engine::Animator>();
    m_CharacterAction = m_RotateTaget->Owner().GetOrAddComponent<CharacterAction>();
    if (!isPlayWalk && m_Animator) {
        m_Animator->Play("Idle");
        m_Animator->Update(0);
    }
    m_CharacterAction->Init(m_Animator, nullptr);
    // Placed again after its disposal, the display sets the lord's shadows again, and so holds them until the next.
    m_heldShadows.Hold({this, &LordShow::OnLevelChosen});
    InitPostEffectsDofForZeb(m_RotateTaget);
    SubscribeDrags(true);
}

void LordShow::InitPostEffectsDofForZeb(Handle<Transform> node) {
    ReleaseEffectsSSS();
    if (!node) return;
    if (m_lightObject) {
        Transform& lights = m_lightObject->GetTransform();
        const Handle<Transform> key = lights.Find("Directional light"), second = lights.Find("Point light");
        ImageEffects::ConmmanderLightController::UpdateLightBuffer(key.Get(), second.Get());
    }
    if (m_ShowCamer) {
        for (const Handle<SkinSSSTaPostEffect>& skin : node->GetComponentsInChildren<SkinSSSTaPostEffect>(true))
            skin->CreateCommandBuffers(m_ShowCamer);
    }
    RzShadowCaster::ChangeShadowQuality();
}

void LordShow::ReleaseEffectsSSS() {
    if (!m_RotateTaget) return;
    for (const Handle<SkinSSSTaPostEffect>& skin : m_RotateTaget->GetComponentsInChildren<SkinSSSTaPostEffect>(true))
        skin->ClearSubsurfaceBuffer();
}

void LordShow::SubscribeDrags(bool subscribe) {
    const Handle<Pannix::TouchInputController> input = CameraController::Instance().InputController;
    if (!input) return;
    input->OnDragStart.Remove(this, &LordShow::OnDragOnDragStart);
    input->OnDragUpdate.Remove(this, &LordShow::OnDragUpdated);
    input->OnDragStop.Remove(this, &LordShow::OnDragOnDragStop);
    m_dragBegun = false;
    if (!subscribe) return;
    input->OnDragStart.Add(this, &LordShow::OnDragOnDragStart);
    input->OnDragUpdate.Add(this, &LordShow::OnDragUpdated);
    input->OnDragStop.Add(this, &LordShow::OnDragOnDragStop);
}

bool LordShow::IsWalkingIn() const {
    return m_isPlayWalk && m_CharacterAction && m_CharacterAction->IsPlayWalk();
}

void LordShow::OnDragOnDragStart(Engine::Vector3 pos, bool /*isLongTap*/) {
    m_dragBegun = true;
    m_orbit.Start(pos.x);
}

void LordShow::OnDragUpdated(Engine::Vector3 /*dragPosStart*/, Engine::Vector3 dragPosCurrent,
                             Engine::Vector3 /*correctionOffset*/) {
    if (!std::exchange(m_dragBegun, true)) return m_orbit.Start(dragPosCurrent.x);
    if (!m_RotateTaget || IsWalkingIn()) return;
    // Unlike the hero show's orbit, a long drag turns the lord by all of its length.
    if (const auto step = m_orbit.Drag(dragPosCurrent.x, kDragFactor, false)) m_RotateTaget->Rotate({0, -*step, 0});
}

void LordShow::OnDragOnDragStop(Engine::Vector3 /*dragStopPos*/, Engine::Vector3 /*dragFinalMomentum*/) {
    if (IsWalkingIn()) return;
    m_orbit.Release();
}

void LordShow::EnableCamera(bool show) {
    if (m_ShowRoot) m_ShowRoot->SetActive(show);
    if (m_ShowCamer) m_ShowCamer->SetEnabled(show);
    CameraController& cameras = CameraController::Instance();
    const bool held = std::exchange(m_holdsTouch, show);
    if (show) {
        SubscribeDrags(true);
        if (m_ShowCamer) {
            ResolutionSetMode::SetCameraViewPortRect(m_ShowCamer);
            if (m_Animator) {
                m_Animator->Play("Idle");
                m_Animator->Update(0);
            }
        }
        cameras.SetTouchCameraEnabled(false);
        cameras.SetTouchEnabled(true);
        return;
    }
    SubscribeDrags(false);
    // Hidden already, the display holds nothing: the switches are another writer's now, as when its disposal follows.
    if (held) GiveTouchBack();
}

void LordShow::GiveTouchBack() {
    // Only what is off now is given back: a switch that someone turned on meanwhile stays on.
    CameraController& cameras = CameraController::Instance();
    if (!cameras.TouchCameraEnabled()) cameras.SetTouchCameraEnabled(touchCameraEnabled);
    if (!cameras.TouchEnabled()) cameras.SetTouchEnabled(touchEnabled);
}

void LordShow::OnDestroy() {
    // The display is the scripts', who may destroy it, and this with it, without disposing of it first: the touch,
    // shadows and sound bank that it holds go back all the same. Its objects are going, and are left alone.
    if (std::exchange(m_holdsTouch, false) && CameraController::HasInstance()) GiveTouchBack();
    if (DeviceQuality::HasInstance()) m_heldShadows.Release(HeldShadows::Restore::All);
    if (std::exchange(m_holdsBank, false)) Melvane::AudioManager::UnloadBank(std::string(kSoundBank), true);
}

void LordShow::ClearCharacter() {
    // Only the display's own: once disposed of, or beneath another show, the shadows in force are another's.
    if (m_heldShadows.OnTop()) Engine::Lighting::Current().shadows = Engine::ShadowQuality::Off;
    ReleaseEffectsSSS();
    SubscribeDrags(false);
    if (m_CharacterAction) {
        m_CharacterAction->Dispose();
        // At once: the model is the scripts', and placed again in this frame it would take this very component, which
        // a destruction at the end of the frame would then take from it.
        m_CharacterAction->DestroyNow();
    }
    m_CharacterAction = nullptr;
}

void LordShow::Dispose() {
    ClearCharacter();
    m_heldShadows.Release(HeldShadows::Restore::All);
    EnableCamera(false);
    m_RotateTaget = nullptr;
    m_ShowCamer = nullptr;
    m_CharacterAction = nullptr;
    m_lightObject = nullptr;
    m_ShowRoot = nullptr;
    if (m_holdsBank) Melvane::AudioManager::UnloadBank(std::string(kSoundBank), true);
    m_holdsBank = false;
}

}  // namespace GameFramework
