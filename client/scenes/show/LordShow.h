#pragma once

#include "client/render/shadows/HeldShadows.h"
#include "client/scenes/show/OrbitInertia.h"
#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Animator;
class Camera;
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameFramework {

class CharacterAction;

/// Shows the player's lord model on a display object that the scripts own: it takes the display's camera and lights,
/// holds the camera controller's touch switches while shown and gives them back on hiding, turns the model by drag
/// and keeps its idle behaviour. The scripts hold the component; the model stays theirs and is never destroyed here.
class LordShow : public Engine::ScriptComponent {
public:
    static constexpr std::string_view kSoundBank = "Commander_Idle";
    /// Degrees of turn per pixel of drag.
    static constexpr float kDragFactor = 0.5f;

    void InitLordShowBg(Engine::Handle<Engine::SceneObject> bgObject, Engine::Handle<Engine::SceneObject> lightObject);
    void SetShowCharacter(Engine::Handle<Engine::SceneObject> characterObject, bool isLordShow, bool isPlayWalk);
    void EnableCamera(bool show);
    void ClearCharacter();
    void Dispose();

    // Drag handlers of the camera controller's touch input.
    void OnDragOnDragStart(Engine::Vector3 pos, bool isLongTap);
    void OnDragUpdated(Engine::Vector3 dragPosStart, Engine::Vector3 dragPosCurrent, Engine::Vector3 correctionOffset);
    void OnDragOnDragStop(Engine::Vector3 dragStopPos, Engine::Vector3 dragFinalMomentum);
    void OnDestroy() override;

    Engine::Handle<Engine::Transform> RotateTarget() const { return m_RotateTaget; }
    float LastAroundStep() const { return m_orbit.LastAroundStep(); }
    bool IsDragStopping() const { return m_orbit.IsDragStopping(); }

private:
    void ResetDrag();
    void SubscribeDrags(bool subscribe);
    void InitPostEffectsDofForZeb(Engine::Handle<Engine::Transform> node);
    /// A level chosen while the display holds the shadows sets every scene's as the level gives them; the display
    /// sets its lord's again, and gives back the new level's. Nothing while no lord is placed.
    void OnLevelChosen();
    void ReleaseEffectsSSS();
    bool IsWalkingIn() const;
    /// The camera controller's touch switches that the display turned off, as they were before it.
    void GiveTouchBack();

    bool m_isPlayWalk = false;
    /// The drag's steps, and the coast after it, which nothing applies here: the lord stops turning when the finger
    /// stops.
    OrbitInertia m_orbit;
    /// Whether the drag under way began while the display listened. One it comes in on is taken up from where the
    /// finger is then: the orbit's last place would be an earlier drag's end, or none.
    bool m_dragBegun = false;
    Engine::Handle<Engine::Transform> m_RotateTaget;
    Engine::Handle<Engine::Camera> m_ShowCamer;
    Engine::Handle<CharacterAction> m_CharacterAction;
    Engine::Handle<Engine::SceneObject> m_lightObject;
    Engine::Handle<Engine::SceneObject> m_ShowRoot;
    Engine::Handle<Engine::Animator> m_Animator;
    bool touchCameraEnabled = false;
    bool touchEnabled = false;
    /// Whether the display holds the touch switches: from set-up or showing until it is hidden.
    bool m_holdsTouch = false;
    /// Whether the display holds its sound bank, which it takes once when set up and gives back once when disposed of.
    bool m_holdsBank = false;
    /// The shadows of the place the display stands in, taken when it is set up and given back when it is disposed of.
    HeldShadows m_heldShadows;
};

}  // namespace GameFramework
