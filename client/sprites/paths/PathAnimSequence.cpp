#include "client/sprites/paths/PathAnimSequence.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Singleton.h"
#include "client/sprites/crowd/SpriteHelpers.h"
#include "client/sprites/paths/KitLitePathManager.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<PathAnimSequence> kRegistered;

/// In place of a step's seconds.
constexpr float kRandomWait = -1;

/// Every leg holds a copy of its stretch of path, and an authored repeat count is read from a bundle, so a sequence
/// keeps at most this many (over an hour of walking at a second a leg); a longer walk loops by `LoopTime` instead.
constexpr int64_t kMaxLegs = 4096;

std::shared_ptr<KitLitePathManager> s_defaultPathManager;

int64_t LegCount(const AnimationAction& action) {
    const int64_t repeats = action.m_loopTime;
    switch (action.m_loopType) {
        case AnimationLoopType::None:
            return 1;
        case AnimationLoopType::RestartFromBeginning:
            return repeats;
        case AnimationLoopType::PingPong_StopAtBegin:
            return 2 * repeats;
        case AnimationLoopType::PingPong_StopAtEnd:
            return 2 * repeats + 1;
    }
    return 0;
}

}  // namespace

void AnimationAction::Reflect(Fields& fields) {
    fields("m_speed", m_speed);
    fields("m_delayTime", m_delayTime);
    fields("isRandom", isRandom);
    fields("m_delayTime_min", m_delayTime_min);
    fields("m_delayTime_max", m_delayTime_max);
    fields("m_moveType", m_moveType, "Normal Reversed");
    fields("m_loopType", m_loopType, "None RestartFromBeginning PingPong_StopAtBegin PingPong_StopAtEnd");
    fields("m_loopTime", m_loopTime);
    fields("startNode", startNode);
    fields("endNode", endNode);
    fields("animation", animation);
    fields("animationType", animationType, kSpriteActionNames);
    fields("DIY_direction", DIY_direction);
    fields("m_direction", m_direction, kDirectionNames);
}

void PathAnimSequence::Reflect(Fields& fields) {
    fields("actionList", actionList);
    fields("m_count", m_count);
    fields("useAnimType", useAnimType);
    fields("LoopTime", LoopTime);
    fields("pathName", pathName);
}

void PathAnimSequence::InitPathManager(std::shared_ptr<KitLitePathManager> manager) {
    s_defaultPathManager = std::move(manager);
    ReleaseAtShutdown([] { s_defaultPathManager.reset(); });
}

KitLitePathManager* PathAnimSequence::PathManager() const {
    return (curPathManager ? curPathManager : s_defaultPathManager).get();
}

void PathAnimSequence::AddMoveTransform(Handle<Transform> object, float delay) {
    queueStateList.push_back({object, delay});
}

void PathAnimSequence::OnStart() {
    if (useAnimType != kAnimatorMode) return;
    AddMoveTransform(GetTransform(), 0);
    PlaySpriteAnimation();
}

void PathAnimSequence::PlaySpriteAnimation() {
    if (playAnimationLock) return;
    // A template that another read is still loading answers later: the walk sets out then, and not before, when it
    // would find every leg missing, pass it by and say so.
    const KitLitePathManager* paths = PathManager();
    m_waitingForPaths = paths && paths->IsLoading();
    if (m_waitingForPaths) return;
    if (!PathsMove()) {
        Debug::LogError("The actions of a sequence can't be walked on the path \"" + pathName + "\"", Name());
        return;
    }
    ++m_runs;
    for (QueueState& state : queueStateList) state.Rewind();
    m_walkers = queueStateList.size();
    playAnimationLock = true;
    loopTime_now = LoopTime;
}

void PathAnimSequence::StopSpriteAnimation() {
    m_waitingForPaths = false;
    onComplete.Clear();
    animationMoveList.clear();
    queueStateList.clear();
    m_walkers = 0;
    playAnimationLock = false;
    loopTime_now = LoopTime;
}

Vector3 PathAnimSequence::GetStartDirection() const {
    const PathPoints points = actionList.empty() ? PathPoints() : GetPath(actionList.front(), false);
    return points.size() < 2 ? Vector3() : Math::Normalize(points[1] - points[0]);
}

PathPoints PathAnimSequence::GetPath(const AnimationAction& action, bool reversed) const {
    const KitLitePathManager* paths = PathManager();
    if (!paths || action.startNode < 1 || action.endNode < 1) return {};
    if (action.m_moveType != MoveType::Normal && action.m_moveType != MoveType::Reversed) {
        const auto whole = paths->GetPath(pathName);
        return {whole.begin(), whole.end()};
    }
    return paths->SubPathByNode(pathName, action.startNode - 1, action.endNode - 1,
                                reversed != (action.m_moveType == MoveType::Reversed));
}

bool PathAnimSequence::PathsMove() {
    Tweens::StopAll(Owner(), true);
    // A wait puts the sequence's own object on its node, and with it what hangs below: the walkers of a sprite queue,
    // which wait for their turn at the parking place, where they cost nothing. They stay where they are.
    const Vector3 place = GetTransform().Position();
    std::vector<std::pair<Transform*, Vector3>> walkers;
    for (const QueueState& state : queueStateList) {
        if (state.object && state.object.Get() != &GetTransform())
            walkers.emplace_back(state.object.Get(), state.object->Position());
    }
    BuildLegs();
    if (GetTransform().Position() != place) {
        for (const auto& [walker, position] : walkers) walker->SetPosition(position);
    }
    // A wait has its one step, and a walk one for each pair of its points; one that can't be made has none.
    return std::ranges::any_of(animationMoveList, [](const AnimationMoveStruct& leg) { return !leg.timeList.empty(); });
}

void PathAnimSequence::BuildLegs() {
    animationMoveList.clear();
    for (int index = 0; index < m_count && index < std::ssize(actionList); ++index) {
        const AnimationAction& action = actionList[index];
        const bool alternates = action.m_loopType != AnimationLoopType::RestartFromBeginning;
        const int64_t room = kMaxLegs - std::ssize(animationMoveList);
        if (LegCount(action) > room)
            Debug::LogError(fmt::format("A sequence on the path \"{}\" keeps only {} legs; action {} asks for {}",
                                        pathName, kMaxLegs, index, LegCount(action)),
                            Name());
        for (int64_t leg = 0; leg < std::min(LegCount(action), room); ++leg)
            PathMove(action, alternates && leg % 2 == 1);
    }
}

void PathAnimSequence::PathMove(const AnimationAction& action, bool reversed) {
    AnimationMoveStruct& leg = animationMoveList.emplace_back(AnimationMoveStruct{action, {}, {}});
    const KitLitePathManager* paths = PathManager();
    // A leg that can't be walked (no such nodes, a speed of 0) has no steps, and the walkers pass on to the next. So
    // has a wait at no node, which would otherwise be taken at the world's origin.
    if (!paths) return;
    if (action.startNode == action.endNode) {
        // Counted from 1: any node before the first, down to the lowest number that a bundle holds, is none.
        const std::optional<Vector3> node = paths->FindNode(pathName, action.startNode > 0 ? action.startNode - 1 : -1);
        if (!node) return;
        leg.now_path = {*node};
        leg.timeList = {action.isRandom ? kRandomWait : action.m_delayTime};
        GetTransform().SetPosition(leg.now_path.front());
        return;
    }
    leg.now_path = GetPath(action, reversed);
    if (!(action.m_speed > 0)) return;
    for (size_t index = 1; index < leg.now_path.size(); ++index)
        leg.timeList.push_back(glm::distance(leg.now_path[index - 1], leg.now_path[index]) / action.m_speed);
}

void PathAnimSequence::OnUpdate() {
    if (m_waitingForPaths && !(PathManager() && PathManager()->IsLoading())) PlaySpriteAnimation();
    // A run begun within the loop, by a handler of the one that ended, starts all its walkers with the next frame.
    const unsigned run = m_runs;
    for (size_t index = 0; playAnimationLock && run == m_runs && index < m_walkers; ++index) {
        QueueState& state = queueStateList[index];
        if (state.delay > 0) {
            state.delay -= Time::Delta();
        } else if (state.object) {
            TimeAndPathControl(index);
        }
    }
}

void PathAnimSequence::TimeAndPathControl(size_t queueIndex) {
    QueueState& state = queueStateList[queueIndex];
    for (bool wholeFrame = true; state.time_now > 0 || BeginNextStep(state); wholeFrame = false) {
        if (!MoveControl(state, wholeFrame)) return;
    }
    state.Rewind();
    // A count of runs below 1, but for the -1 that runs for ever, ends with the first run, which would otherwise count
    // past 0 and never end.
    if (loopTime_now != -1 && --loopTime_now <= 0) PathFinish();
}

/// False when every leg is done.
bool PathAnimSequence::BeginNextStep(QueueState& state) {
    const AnimationMoveStruct* leg = &animationMoveList[state.animationIndex_now];
    if (state.path_now_index + 1 < std::ssize(leg->timeList)) {
        ++state.path_now_index;
        if (state.time_now == 0) state.object->SetPosition(leg->now_path[state.path_now_index]);
        Face(state);
    } else if (const size_t next = NextWalkedLeg(state.animationIndex_now); next < animationMoveList.size()) {
        // One that passed by the first leg starts where it would have: on the first point of the leg it walks first.
        const bool starting = state.path_now_index < 0;
        leg = &animationMoveList[state.animationIndex_now = next];
        state.path_now_index = 0;
        state.time_now = 0;
        if (starting) state.object->SetPosition(leg->now_path.front());
        // Every leg turns its walker as it begins, as each later step does: a wait, which has no later step, would
        // otherwise never face its direction, nor where the walk goes on.
        Face(state);
    } else {
        return false;
    }
    const float seconds = leg->timeList[state.path_now_index];
    state.time_now = seconds == kRandomWait ? Random::Range(leg->action.m_delayTime_min, leg->action.m_delayTime_max)
                                            : state.time_now + seconds;
    ChangeAnimation(leg->action);
    return true;
}

void PathAnimSequence::Face(const QueueState& state) const {
    const AnimationMoveStruct& leg = animationMoveList[state.animationIndex_now];
    const size_t step = state.path_now_index;
    if (leg.action.DIY_direction && interface_direct) {
        state.object->SetForward(interface_direct->GetDirection(static_cast<int>(leg.action.m_direction)));
    } else if (leg.timeList[step] != kRandomWait) {
        if (step + 1 < leg.now_path.size()) state.object->LookAt(leg.now_path[step + 1]);
    } else if (const size_t next = NextWalkedLeg(state.animationIndex_now); next < animationMoveList.size()) {
        state.object->LookAt(animationMoveList[next].now_path.front());
    } else {
        Debug::LogError("animationMoveList.Count > animationIndex_now + 1");
    }
}

size_t PathAnimSequence::NextWalkedLeg(size_t leg) const {
    do {
        ++leg;
    } while (leg < animationMoveList.size() && animationMoveList[leg].timeList.empty());
    return leg;
}

/// True when the step ended within the frame. A step that began within it only covers what spilt over.
bool PathAnimSequence::MoveControl(QueueState& state, bool wholeFrame) {
    const AnimationMoveStruct& leg = animationMoveList[state.animationIndex_now];
    const bool waits = leg.now_path.size() == 1;
    if (waits || wholeFrame) state.time_now -= Time::Delta();
    if (waits) return false;

    const size_t step = state.path_now_index;
    if (wholeFrame ? state.time_now <= 0 : state.time_now < 0) {
        state.object->SetPosition(leg.now_path[step + 1]);
        return true;
    }
    const Vector3 velocity = Math::Normalize(leg.now_path[step + 1] - leg.now_path[step]) * leg.action.m_speed;
    const float seconds = wholeFrame ? Time::Delta() : leg.timeList[step] - state.time_now;
    state.object->SetPosition(state.object->Position() + seconds * velocity);
    return false;
}

void PathAnimSequence::ChangeAnimation(const AnimationAction& action) {
    if (useAnimType == kSpriteMode) {
        if (action.animationType != SPRITE_ACTION_ENUM::NO_USE) now_anmiationType = action.animationType;
    } else if (action.animation) {
        now_animation = action.animation;
        if (const auto animator = GetComponent<Animator>()) animator->SetTrigger(now_animation->Name());
    }
}

void PathAnimSequence::PathFinish() {
    playAnimationLock = false;
    loopTime_now = LoopTime;
    // Whichever walker is home first stops them all, and what waits for the walk hears of it: a walk whose first walker
    // home was not the first of its queue would otherwise end unheard, and leave a scene waiting for it for good.
    onComplete.Raise();
}

}  // namespace GameFramework
