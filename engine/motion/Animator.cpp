/*
 * Runs a controller's states as a stack of playbacks, the newest on top, where each covers those
 * below it by its blend. Update enters a requested state, advances all playbacks, takes at most
 * one transition and applies the mixed pose. Only then does it run the callbacks queued on the
 * way, so that behaviours and event handlers find the animator in a settled state. Play,
 * SetTrigger and SetBool merely leave their wishes for the next Update. The pose and the
 * behaviours are made at the first Update after a new controller.
 */
#include "engine/motion/Animator.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/motion/MotionLoop.h"
#include "engine/motion/Pose.h"
#include "engine/scene/Fields.h"

namespace Engine {

const ComponentClass<Animator> kRegistered;

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    m_controller = std::move(controller);
    m_pose.reset();
    // The state indexes in m_playing belong to the old controller.
    Restart();
}

std::vector<std::shared_ptr<AnimationClip>> Animator::Clips() const {
    return m_controller ? m_controller->Clips() : std::vector<std::shared_ptr<AnimationClip>>();
}

float Animator::ClipLength(std::string_view clipName) const {
    const auto clip = m_controller ? m_controller->FindClip(clipName) : nullptr;
    return clip ? clip->Length() : 0;
}

bool Animator::HasState(int layer, std::string_view state) const {
    return layer <= 0 && m_controller && m_controller->FindState(state);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!HasState(layer, state)) return Log::Warning("The animator of {} has no state {}", Name(), state);
    const size_t index = *m_controller->FindState(state);
    // A second call before the next step replaces the first. A normalized time of 0.5 in a clip of
    // 2 seconds starts at 1 second.
    m_requested = {index, std::isfinite(normalizedTime) ? double{normalizedTime} * LengthOf(index) : 0};
}

void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed)) return Log::Warning("The animator of {} cannot play at a speed of {}", Name(), speed);
    m_speed = speed;
}

AnimatorStateInfo Animator::CurrentState() const {
    if (!m_controller || m_controller->states.empty()) return {};
    // Before the first step this is the state at index 0, which Update will enter.
    return InfoOf(m_requested.value_or(m_playing.empty() ? Playback() : m_playing.back()));
}

void Animator::SetBool(std::string_view name, bool value) {
    if (value) {
        // A bool is true by being in the set, so one that was never set counts as false.
        m_bools.emplace(name);
    } else {
        m_bools.erase(std::string(name));
    }
}

void Animator::Update(float seconds) {
    if (!m_controller || m_controller->states.empty() || m_isStepping) return;
    if (!m_pose) Bind();

    Callbacks callbacks;
    if (m_requested || m_playing.empty()) Enter(std::exchange(m_requested, {}).value_or(Playback()), callbacks);
    DropFaded(callbacks);
    const float timeBefore = NormalizedTimeOf(m_playing.back());
    for (Playback& playback : m_playing) Advance(playback, seconds * m_speed, callbacks);
    if (const auto* transition = DueTransition(timeBefore)) {
        // Uses up the triggers; bools named by the transition stay set.
        for (const std::string& name : transition->when) m_triggers.erase(name);
        // The new state starts at 0 and first advances in the next step.
        Enter({m_controller->FindState(transition->to).value(), 0, transition->fade}, callbacks);
    }
    DropFaded(callbacks);

    // Makes an Update called by the pose or by a callback return at once.
    m_isStepping = true;
    Log::Guard([this] { ApplyPose(); });
    for (const auto& callback : callbacks) {
        // An earlier callback may have destroyed the animator.
        if (!IsDestroyed()) Log::Guard(callback);
    }
    m_eventState.reset();
    m_isStepping = false;
}

void Animator::Reflect(Fields& fields) {
    fields("controller", m_controller);
    fields("speed", m_speed);
    fields("unscaled", m_unscaled);
}

void Animator::OnEnable() {
    MotionLoop::Add(*this, MotionLoop::Stage::Clips,
                    [this] { Update(m_unscaled ? Time::UnscaledDelta() : Time::Delta()); });
}

void Animator::OnDisable() {
    MotionLoop::Remove(*this, MotionLoop::Stage::Clips);
    // Only disabled, it goes on where it was when it is enabled again.
    if (Owner().ActiveInHierarchy() && !IsDestroyDue()) return;
    for (const Playback& playback : m_playing) {
        if (playback.state >= m_behaviours.size()) continue;
        // Called directly, as no step follows here that would run a queue.
        for (const auto& behaviour : m_behaviours[playback.state]) behaviour->OnStateAbandoned(*this, InfoOf(playback));
    }
    Restart();
}

void Animator::Bind() {
    m_pose = std::make_shared<Pose>(Owner(), Clips());
    m_behaviours.clear();
    for (const auto& state : m_controller->states) {
        // Each state gets an entry, even without behaviours, as the list is indexed by state. The
        // clones keep animators that share a controller apart.
        auto& own = m_behaviours.emplace_back();
        for (const auto& behaviour : state.behaviours) {
            if (behaviour) own.push_back(std::static_pointer_cast<StateBehaviour>(behaviour->Clone()));
        }
    }
}

void Animator::Restart() {
    m_playing.clear();
    m_requested.reset();
    m_triggers.clear();
    m_bools.clear();
}

void Animator::Enter(Playback playback, Callbacks& callbacks) {
    // Without a fade the state starts at full blend, and DropFaded then removes all below it.
    playback.blend = playback.fade > 0 ? 0 : 1;
    m_playing.push_back(playback);
    // After a cut, what was playing is left before the new state is entered.
    DropFaded(callbacks);
    Tell(playback, &StateBehaviour::OnStateEnter, callbacks);
}

void Animator::Advance(Playback& playback, float seconds, Callbacks& callbacks) {
    const AnimatorController::State& state = m_controller->states[playback.state];
    const double from = std::exchange(playback.played, playback.played + seconds * state.speed);
    // The blend is below 1 only with a fade above 0, so nothing is divided by 0. A fade of 0.25
    // seconds grows by 0.2 in a step of 0.05, also when playing backwards.
    if (playback.blend < 1) playback.blend = std::min(1.0f, playback.blend + std::abs(seconds) / playback.fade);

    Tell(playback, &StateBehaviour::OnStateUpdate, callbacks);
    if (!state.clip) return;
    auto events = state.clip->EventsBetween(from, playback.played, std::exchange(playback.isNew, false));
    if (events.empty()) return;
    callbacks.push_back([this, events = std::move(events), info = InfoOf(playback)] {
        m_eventState = info;
        SendAnimationEvents(events, Owner());
    });
}

void Animator::DropFaded(Callbacks& callbacks) {
    // The topmost playback at full blend hides all below it: of the blends 1, 0.4 and 1 only the
    // last stays. The bottom one is at 1, since the first state is entered without a fade.
    const auto top = std::find_if(m_playing.rbegin(), m_playing.rend(),
                                  [](const Playback& playback) { return playback.blend >= 1; });
    if (top == m_playing.rend()) return;
    const auto firstKept = std::prev(top.base());
    for (auto faded = m_playing.begin(); faded != firstKept; ++faded)
        Tell(*faded, &StateBehaviour::OnStateExit, callbacks);
    m_playing.erase(m_playing.begin(), firstKept);
}

const AnimatorController::Transition* Animator::DueTransition(float timeBefore) const {
    const AnimatorController::State& state = m_controller->states[m_playing.back().state];
    const auto isTrigger = [this](const std::string& name) { return m_triggers.contains(name); };
    // Transitions from any state go before the state's own, and within a list the first that holds
    // wins.
    for (const auto& transition : m_controller->fromAnyState) {
        // A bool that stays set must not restart its state in every frame.
        const bool wouldRepeat = transition.to == state.name && std::ranges::none_of(transition.when, isTrigger);
        if (!wouldRepeat && Holds(transition, timeBefore)) return &transition;
    }
    for (const auto& transition : state.transitions) {
        if (Holds(transition, timeBefore)) return &transition;
    }
    return nullptr;
}

bool Animator::Holds(const AnimatorController::Transition& transition, float timeBefore) const {
    for (const std::string_view condition : transition.when) {
        const bool negated = condition.starts_with('!');
        const std::string_view name = condition.substr(negated);
        // "!run" fails while run is set, "run" while it is not.
        if ((m_triggers.contains(name) || m_bools.contains(name)) == negated) return false;
    }
    if (!transition.exitTime && !transition.when.empty()) return true;

    // With neither a condition nor an exit time, the end of the clip is awaited.
    const float exitTime = transition.exitTime.value_or(1);
    const float now = NormalizedTimeOf(m_playing.back());
    const auto& clip = m_controller->states[m_playing.back().state].clip;
    const bool eachLoop = clip && clip->Loops() && !transition.when.empty();
    // In a looping clip, a transition with conditions holds only in a step that passes its exit
    // time. With 0.75, a step from 1.7 to 1.8 compares floor(1.05) with floor(0.95) and holds; one
    // from 1.8 to 1.9 does not.
    return now >= exitTime && (!eachLoop || std::floor(now - exitTime) > std::floor(timeBefore - exitTime));
}

void Animator::Tell(const Playback& playback, Hook hook, Callbacks& callbacks) {
    for (const auto& behaviour : m_behaviours[playback.state]) {
        // The info is copied now, so a hook that runs at the end of the step is told the state and
        // time of this moment.
        callbacks.push_back(
            [this, behaviour, hook, info = InfoOf(playback)] { std::invoke(hook, behaviour, *this, info); });
    }
}

void Animator::ApplyPose() {
    float left = 1;
    // From the top down, each takes its blend of what is left: blends of 1, 0.5 and 0.25 give
    // weights of 0.375, 0.375 and 0.25. A state with no clip still takes its share.
    for (auto playback = m_playing.rbegin(); playback != m_playing.rend(); ++playback) {
        const AnimationClip* clip = m_controller->states[playback->state].clip.get();
        if (clip) m_pose->Add(clip, clip->TimeAt(playback->played), left * playback->blend);
        left *= 1 - playback->blend;
    }
    // The copy outlives a SetController called while the pose is applied.
    std::shared_ptr(m_pose)->Apply();
}

AnimatorStateInfo Animator::InfoOf(const Playback& playback) const {
    return {m_controller->states[playback.state].name, NormalizedTimeOf(playback), LengthOf(playback.state)};
}

/// A state with nothing to play counts in seconds.
float Animator::LengthOf(size_t state) const {
    const auto& clip = m_controller->states[state].clip;
    // Above 0 in either case, as NormalizedTimeOf divides by it.
    return clip && clip->Length() > 0 ? clip->Length() : 1;
}

}  // namespace Engine
