#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Animator;
class Renderer;
class Transform;
}  // namespace Engine

namespace GameFramework {

class CharacterLookatShowCamera;
class CharacterShow;

/// Keeps a displayed character alive while it stands: it cycles idle variations after a random rest, tells the show
/// scene and the neck look-at which state the body is in, reports the end of the walk-in, and moves authored
/// attachments on command from clip events. It sits on the animated "body" node.
///
/// The events it installs on clips stay there for as long as the clip asset lives, shared by every character that
/// plays the clip; scripts and authored controllers rely on an installed clip set being recognised by its
/// "onEnterWalk" event. The scene and the look-at component are weak: either may go at any time.
class CharacterAction : public Engine::ScriptComponent {
public:
    /// End events come this many seconds before a clip's end; enter events of idle clips at `START_TIME`.
    static inline float END_TIME = 0;
    static inline float START_TIME = 0.5f;
    static constexpr float kWalkEnterTime = 0.05f;
    /// Seconds after `Init` during which drags and the level-up action are refused.
    static constexpr float kWalkInPeriod = 4;
    static constexpr std::string_view FootPoint = "Bip001 Footsteps";

    /// (Re)starts the component for a model. Installs the clip events once per clip set.
    void Init(Engine::Handle<Engine::Animator> ani, Engine::Handle<CharacterLookatShowCamera> lookat);
    void InitCharacterSecne(std::weak_ptr<CharacterShow> scene) { CharacterScene = std::move(scene); }
    bool IsPlayWalk() const;
    /// The next idle variation now, when the body stands in "Idle".
    void PlayNext();
    void PlayUpAction();
    void RestActionCfg();
    /// Accepted for the scripts; the voices are not played.
    void SetVoiceConfig(const std::string&, const std::string&, const std::string&, const std::string&) {}
    void Dispose();
    void ResetAttachObject();
    /// The union of the renderers' world boxes, or a box of size zero at this node without renderers.
    Engine::Bounds GetBounds() const;

    // Animation-event receivers, also reached by name through `OnMessage`.
    void onEnterIdle();
    void onEnterIdle1() { EnterShownState("Idle1"); }
    void onEnterIdle2() { EnterShownState("Idle2"); }
    void onEnterSpecialidle() { EnterShownState("Specialidle"); }
    void onEnterWalk() { EnterShownState("Walk"); }
    void onEnterWalkIn() { EnterShownState("WalkIn"); }
    void onEndIdle1() { EndVariation("Idle1"); }
    void onEndIdle2() { EndVariation("Idle2"); }
    void onEndSpecialidle() { EndVariation("Specialidle"); }
    void onEndWalk();
    void onEndWalkIn();
    void AttachObject(const std::string& strEvent);
    void ChanageEffect(bool activity);

    const std::string& CurrentShowState() const { return m_CurrentShowState; }
    const std::string& LastState() const { return m_LastState; }
    /// Real seconds since start-up at which the next variation is due; 0 when none is.
    float AutoEnterStateTime() const { return m_AutoEnterStateTime; }
    Engine::Handle<Engine::Animator> GetAnimator() const { return m_Animator; }

    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;
    void OnLateUpdate() override;
    bool OnMessage(std::string_view method, const Engine::Value& argument) override;

    float m_IdleTimeMin = 5;
    float m_IdleTimeMax = 8;
    std::vector<Engine::Handle<Engine::Transform>> m_AttachObjects;
    Engine::Handle<Engine::Transform> m_FootPoint;

private:
    void InstallClipEvents();
    /// The state that a clip's enter event names: a walk-in counts as "Walk", but only the walk itself shows the body's
    /// effect.
    void EnterShownState(const std::string& clip);
    void EndVariation(const std::string& state);
    void SetTrigger(std::string_view trigger);
    void TellScene(bool activity);
    void SetLookCamera(bool look);
    /// The steps of `AttachObject`, each for every attachment or for the one at a checked index.
    Engine::Transform* Attachment(int index) const;
    void HideAttachments(std::optional<int> index);
    /// Onto a bone of the model first, when `bone` names one.
    void ShowAttachments(std::optional<int> index, const std::string& bone);
    void PlayAttachments(std::optional<int> index, bool play);
    void SetParticles(Engine::Transform& attachment, bool play);

    Engine::Handle<Engine::Animator> m_Animator;
    Engine::Handle<CharacterLookatShowCamera> pLookAtShow;
    std::weak_ptr<CharacterShow> CharacterScene;
    std::string m_LastState;
    std::string m_CurrentShowState;
    std::string m_SoundId;
    float m_AutoEnterStateTime = 0;
    std::string m_Idle_Voice_Event, m_Idle1_Voice_Event, m_Specialidle_Voice_Event, m_Walk_Voice_Event;
    float m_Time = 0;
    std::vector<Engine::Handle<Engine::Renderer>> m_RenderList;
};

}  // namespace GameFramework
