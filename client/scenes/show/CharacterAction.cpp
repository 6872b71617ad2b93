/*
 * Runs the idle, variation and walk cycle of a shown character from events placed in its animation
 * clips. Init takes the animator and installs those events. As clips play, the events come back by
 * name through OnMessage, whose handlers record the current and last states, switch the scene
 * effect and look camera, and set the blend timer that all head look-at controllers share.
 * Entering Idle also sets a deadline, which OnLateUpdate polls to trigger the next variation.
 * Other messages show, hide, move or pause the attachments listed on the component.
 */
#include "client/scenes/show/CharacterAction.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "client/framework/events/LuaCall.h"
#include "client/framework/tools/Hierarchy.h"
#include "client/framework/tools/Util.h"
#include "client/scenes/show/AnimatorHeadLookAtCtrl.h"
#include "client/scenes/show/CharacterLookatShowCamera.h"
#include "client/scenes/show/CharacterShow.h"
#include "client/scenes/show/ShowClock.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/graphics/Renderer.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

const Engine::ComponentClass<CharacterAction> kRegistered;

namespace {

struct ClipEvents {
    std::string_view clip;
    std::string_view endEvent;  ///< Empty for none.
    std::string_view enterEvent;
    bool walk;
};

// Idle has no end event because the deadline checked in OnLateUpdate ends it, not the end of its
// clip. Every name here needs an entry in OnMessage's table, or the event arrives and moves no
// state.
constexpr ClipEvents kClipEvents[] = {
    {"Idle", "", "onEnterIdle", false},
    {"Idle1", "onEndIdle1", "onEnterIdle1", false},
    {"Idle2", "onEndIdle2", "onEnterIdle2", false},
    {"Specialidle", "onEndSpecialidle", "onEnterSpecialidle", false},
    {"Walk", "onEndWalk", "onEnterWalk", true},
    {"WalkIn", "onEndWalkIn", "onEnterWalkIn", true},
};

bool Carries(const Engine::AnimationClip& clip, std::string_view function) {
    return std::ranges::any_of(clip.Events(),
                               [function](const Engine::AnimationEvent& event) { return event.function == function; });
}

// With a count of 3, "2" gives 2, while "3" and "-1" give nothing. The sign is tested before the
// cast, which would turn a negative number into a huge index.
std::optional<int> ParseIndex(std::string_view text, size_t count) {
    const std::optional<int> value = Engine::Text::ParseExact<int>(text);
    if (!value || *value < 0 || static_cast<size_t>(*value) >= count) return std::nullopt;
    return value;
}

}  // namespace

void CharacterAction::Reflect(Engine::Fields& fields) {
    fields("m_IdleTimeMin", m_IdleTimeMin);
    fields("m_IdleTimeMax", m_IdleTimeMax);
    fields("m_AttachObjects", m_AttachObjects);
    fields("m_FootPoint", m_FootPoint);
}

// The renderers are gathered once, so GetBounds does not take in those added to the character
// later.
void CharacterAction::OnCreate() {
    m_RenderList = Owner().GetComponentsInChildren<Engine::Renderer>();
    if (!m_FootPoint) m_FootPoint = Util::FindNameRecursively(GetTransform(), FootPoint, 2);
}

void CharacterAction::Init(Engine::Handle<Engine::Animator> ani, Engine::Handle<CharacterLookatShowCamera> lookat) {
    ResetAttachObject();
    pLookAtShow = lookat;
    m_AutoEnterStateTime = 0;
    m_LastState.clear();
    m_CurrentShowState.clear();
    m_SoundId.clear();
    m_Time = RealNow();
    // A repeated Init with the same animator restarts the state and the clock but leaves the clips
    // alone. A null animator goes on, replacing the old one, and installs nothing.
    if (ani && ani == m_Animator) return;
    m_Animator = ani;
    InstallClipEvents();
}

void CharacterAction::InstallClipEvents() {
    if (!m_Animator) return;
    for (const std::shared_ptr<Engine::AnimationClip>& clip : m_Animator->Clips()) {
        for (const Engine::AnimationEvent& event : clip->Events()) {
            // This ends the whole pass, not just this clip's turn. The search is for a part of the
            // name, so onEnterWalkIn matches too.
            if (event.function.find("onEnterWalk") != std::string::npos) return;
        }
        for (const ClipEvents& events : kClipEvents) {
            // Clips are shared by every character of a model, and a walk need not come first, nor be there at all:
            // a clip that has its events from an earlier character gets none again.
            if (clip->Name() != events.clip || Carries(*clip, events.enterEvent)) continue;
            if (!events.endEvent.empty()) {
                clip->AddEvent({.time = clip->Length() - END_TIME, .function = std::string(events.endEvent)});
            }
            const float enterTime = events.walk ? kWalkEnterTime : START_TIME;
            clip->AddEvent({.time = enterTime, .function = std::string(events.enterEvent)});
        }
    }
}

// Goes by the time since Init, not by the state: it holds for kWalkInPeriod after Init whichever
// clip is playing.
bool CharacterAction::IsPlayWalk() const {
    return m_Animator && RealNow() - m_Time < kWalkInPeriod;
}

void CharacterAction::OnLateUpdate() {
    if (m_Animator && m_AutoEnterStateTime > 0 && RealNow() >= m_AutoEnterStateTime) PlayNext();
}

// With no last state, as after Init, the choice is Idle1. After Idle1 comes Specialidle, then
// Idle2 if the controller has that clip, otherwise Idle1 again. After Idle2 or "walk" it is Idle1.
void CharacterAction::PlayNext() {
    if (m_CurrentShowState != "Idle" || !m_Animator) return;
    if (m_LastState == "Idle1") {
        SetTrigger("Specialidle");
    } else if (m_LastState == "Specialidle" && m_Animator->Controller() &&
               m_Animator->Controller()->FindClip("Idle2")) {
        SetTrigger("Idle2");
    } else {
        SetTrigger("Idle1");
    }
}

void CharacterAction::PlayUpAction() {
    if (!m_Animator || IsPlayWalk()) return;
    // Drops the pending deadline, so that a variation due meanwhile does not cut into the clip
    // started here.
    m_AutoEnterStateTime = 0;
    m_Animator->Play("Specialidle");
}

void CharacterAction::RestActionCfg() {
    m_SoundId.clear();
    m_Idle_Voice_Event.clear();
    m_Idle1_Voice_Event.clear();
    m_Specialidle_Voice_Event.clear();
    m_Walk_Voice_Event.clear();
}

// Without an animator the deadline check and the triggers do nothing. The clips keep their events,
// being shared with other characters, so a later Init on the same animator finds them there and
// adds no duplicates.
void CharacterAction::Dispose() {
    m_AutoEnterStateTime = 0;
    pLookAtShow = nullptr;
    CharacterScene.reset();
    m_Animator = nullptr;
    m_LastState.clear();
    m_CurrentShowState.clear();
    m_SoundId.clear();
}

// Hides only: an attachment that ShowAttachments moved onto a bone stays under that bone.
void CharacterAction::ResetAttachObject() {
    for (const Engine::Handle<Engine::Transform>& attachment : m_AttachObjects) {
        if (attachment) attachment->Owner().SetActive(false);
    }
}

void CharacterAction::onEnterIdle() {
    // The event can come again while Idle goes on. Were a 2 second clip to loop under a 5 second
    // wait, setting the deadline anew on each pass would keep it from ever being reached.
    if (m_CurrentShowState == "Idle") return;
    TellScene(false);
    SetLookCamera(true);
    m_CurrentShowState = "Idle";
    m_AutoEnterStateTime = RealNow() + Util::Random(m_IdleTimeMin, m_IdleTimeMax);
    AnimatorHeadLookAtCtrl::blendTimeCount = 0;
}

// Leaving "Idle" here is what lets the next onEnterIdle past its guard and set a new deadline.
// WalkIn is recorded as "Walk", yet the scene effect is switched on for Walk alone.
void CharacterAction::EnterShownState(const std::string& clip) {
    TellScene(clip == "Walk");
    m_AutoEnterStateTime = 0;
    m_CurrentShowState = clip == "WalkIn" ? "Walk" : clip;
    SetLookCamera(false);
    AnimatorHeadLookAtCtrl::blendTimeCount = 1;
}

// The current state stays the variation's until Idle's own enter event arrives; m_LastState
// decides what PlayNext picks after that.
void CharacterAction::EndVariation(const std::string& state) {
    m_LastState = state;
    SetTrigger("Idle");
}

void CharacterAction::onEndWalk() {
    // A handler that fails is logged, and the walk still ends: the next variation depends on it.
    Util::TellScripts("C_COMMANDER_ENDWALK");
    m_LastState = "walk";
}

void CharacterAction::onEndWalkIn() {
    m_LastState = "walk";
    SetTrigger("IdleIn");
}

void CharacterAction::SetTrigger(std::string_view trigger) {
    // Clearing the deadline makes it fire once; otherwise OnLateUpdate would call PlayNext again
    // on the following frames until the state changed.
    m_AutoEnterStateTime = 0;
    if (m_Animator) m_Animator->SetTrigger(trigger);
}

void CharacterAction::TellScene(bool activity) {
    // The scene is held weakly, so a character that outlives it simply has nobody to tell.
    if (const std::shared_ptr<CharacterShow> scene = CharacterScene.lock()) scene->ChangeEffectActivity(activity);
}

void CharacterAction::SetLookCamera(bool look) {
    if (pLookAtShow) pLookAtShow->isLookCamera = look;
}

void CharacterAction::ChanageEffect(bool activity) {
    TellScene(activity);
}

// Takes a command with parts split by '$': "ON$1$Hand" shows attachment 1 on the bone Hand, and
// "OFF" alone hides them all. A bad index drops the command, as going on without one would act on
// every attachment.
void CharacterAction::AttachObject(const std::string& strEvent) {
    const std::vector<std::string> parts = Util::GetSplitArray(strEvent, '$');
    if (parts.empty()) return;
    const std::string& command = parts[0];
    std::optional<int> index;
    if (parts.size() > 1) {
        index = ParseIndex(parts[1], m_AttachObjects.size());
        if (!index) return;
    }
    if (command.find("OFF") != std::string::npos) {
        HideAttachments(index);
    } else if (command.find("ON") != std::string::npos) {
        ShowAttachments(index, parts.size() >= 3 ? parts[2] : std::string());
    } else if (command.find("Resume") != std::string::npos || command.find("Pause") != std::string::npos) {
        PlayAttachments(index, command.find("Pause") == std::string::npos);
    }
}

// Does no range check: the index must have passed ParseIndex against the present list. An empty
// entry gives null.
Engine::Transform* CharacterAction::Attachment(int index) const {
    const Engine::Handle<Engine::Transform>& handle = m_AttachObjects[static_cast<size_t>(index)];
    return handle ? handle.Get() : nullptr;
}

void CharacterAction::HideAttachments(std::optional<int> index) {
    if (!index) return ResetAttachObject();
    if (Engine::Transform* item = Attachment(*index)) item->Owner().SetActive(false);
}

void CharacterAction::ShowAttachments(std::optional<int> index, const std::string& bone) {
    if (!index) {
        for (const auto& item : m_AttachObjects) {
            if (item) item->Owner().SetActive(true);
        }
        return;
    }
    Engine::Transform* item = Attachment(*index);
    if (!item) return;
    // An attachment that holds the body itself has no bone of it to go on.
    if (!bone.empty() && !GetTransform().IsChildOf(*item)) {
        // An attachment may carry bones of its own named like the model's (a costume part skinned to the same
        // skeleton): it goes onto the model's, as nothing can become a child of itself.
        Engine::Handle<Engine::Transform> target =
            Util::FindNameRecursively(GetTransform(), bone, std::numeric_limits<int>::max(), item);
        // A bone that is not found leaves the attachment on the character's own transform.
        if (!target) target = GetTransform();
        item->SetParent(target, true);
        // Has to follow SetParent, since local values count from the new parent: zero puts the
        // attachment right at the bone, whatever offset it had before.
        item->SetLocalPosition(Engine::Vector3(0));
        item->SetLocalScale(Engine::Vector3(1));
        item->SetRotation(Engine::Quaternion(1, 0, 0, 0));
    }
    item->Owner().SetActive(true);
}

void CharacterAction::PlayAttachments(std::optional<int> index, bool play) {
    if (index) {
        if (Engine::Transform* item = Attachment(*index)) SetParticles(*item, play);
        return;
    }
    for (const auto& item : m_AttachObjects) {
        if (item) SetParticles(*item, play);
    }
}

void CharacterAction::SetParticles(Engine::Transform& attachment, bool play) {
    for (const auto& particles : attachment.Owner().GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        if (play) {
            particles->Play();
        } else {
            particles->Stop();
        }
    }
}

Engine::Bounds CharacterAction::GetBounds() const {
    // Keeps the starting box, a point at the character's position, out of the union. With that
    // point at height 0 and one renderer from 1 to 2, the result spans 1 to 2, not 0 to 2. With no
    // renderer left, the point itself is returned.
    bool first = true;
    Engine::Bounds bounds{GetTransform().Position(), Engine::Vector3(0)};
    for (const Engine::Handle<Engine::Renderer>& renderer : m_RenderList) {
        if (!renderer) continue;
        const Engine::Bounds box = renderer->WorldBounds();
        if (first) {
            bounds = box;
            first = false;
        } else {
            bounds.Encapsulate(box);
        }
    }
    return bounds;
}

// Matches names exactly, case included, and returns false for one it does not handle.
bool CharacterAction::OnMessage(std::string_view method, const Engine::Value& argument) {
    using Receiver = void (CharacterAction::*)();
    static const std::pair<std::string_view, Receiver> kReceivers[] = {
        {"onEnterIdle", &CharacterAction::onEnterIdle},
        {"onEnterIdle1", &CharacterAction::onEnterIdle1},
        {"onEnterIdle2", &CharacterAction::onEnterIdle2},
        {"onEnterSpecialidle", &CharacterAction::onEnterSpecialidle},
        {"onEnterWalk", &CharacterAction::onEnterWalk},
        {"onEnterWalkIn", &CharacterAction::onEnterWalkIn},
        {"onEndIdle1", &CharacterAction::onEndIdle1},
        {"onEndIdle2", &CharacterAction::onEndIdle2},
        {"onEndSpecialidle", &CharacterAction::onEndSpecialidle},
        {"onEndWalk", &CharacterAction::onEndWalk},
        {"onEndWalkIn", &CharacterAction::onEndWalkIn},
    };
    for (const auto& [name, receiver] : kReceivers) {
        if (method == name) {
            (this->*receiver)();
            return true;
        }
    }
    if (method == "AttachObject") {
        AttachObject(Engine::AnimationEvent::TextOf(argument));
        return true;
    }
    if (method == "ChanageEffect") {
        // An argument that is not a bool is read as an integer, and any value but 0 switches the
        // effect on.
        ChanageEffect(argument.IsBool() ? argument.AsBool() : Engine::AnimationEvent::IntegerOf(argument) != 0);
        return true;
    }
    return false;
}

}  // namespace GameFramework
