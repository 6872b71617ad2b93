/*
 * Turns chains of bones towards a target in the late update. SetUp measures each chain and its
 * rest directions and has to run before any step; Step then gets a horizontal and a vertical angle
 * for each chain from the target's position, eases the chain's stored angles towards them, and
 * shares the resulting turn among its bones. Two flags choose the mode: with enableLookAt off
 * nothing moves, with it on the chains follow, and with startDisable set as well they ease back to
 * the pose saved at the switch-on, after which both flags drop.
 */
#include "client/scenes/show/AnimatorHeadLookAtCtrl.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/motion/Animator.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
namespace Math = Engine::Math;

const Engine::ComponentClass<AnimatorHeadLookAtCtrl> kRegistered;

namespace {

// The real part comes first, so this is no turn at all.
const Quaternion kIdentity(1, 0, 0, 0);

// `onto` needn't be a unit vector, as its squared length is divided out: (3, 4, 0) onto (2, 0, 0)
// is 6 / 4 times (2, 0, 0), which is (3, 0, 0). A zero `onto` gives zero instead of a division by
// zero.
Vector3 Project(const Vector3& vector, const Vector3& onto) {
    const float length = glm::dot(onto, onto);
    return length == 0 ? Vector3(0) : onto * (glm::dot(vector, onto) / length);
}

/// Makes `tangent` a unit vector at right angles to the unit `normal`.
void OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal = Math::Normalize(normal);
    tangent = Math::Normalize(tangent - Project(tangent, normal));
}

/// Turns a towards b along the arc between them, their lengths blended too.
Vector3 SlerpVector(const Vector3& a, const Vector3& b, float t) {
    const float lengthA = glm::length(a);
    const float lengthB = glm::length(b);
    // A zero vector has no direction to turn from or to, so the two are blended in a straight
    // line.
    if (lengthA == 0 || lengthB == 0) return Math::Lerp(a, b, t);
    // Halfway from (2, 0, 0) to (0, 4, 0) this is an eighth of a turn, and the length comes out as
    // 3.
    const Quaternion turn = Math::Slerp(kIdentity, Math::FromToRotation(a, b), t);
    return turn * (a / lengthA) * Math::Lerp(lengthA, lengthB, t);
}

Vector3 FirstChildDirection(const Transform& joint) {
    const Engine::Handle<Transform> child = joint.ChildCount() > 0 ? joint.Child(0) : nullptr;
    return child ? child->Position() - joint.Position() : Vector3(0);
}

// Zero counts as positive, and so does a value that is no number, which keeps the goal angles
// finite.
float Sign(float value) {
    return value < 0 ? -1.0f : 1.0f;
}

/// The chain's bones from the last upwards, at most `count`.
template <class Visit>
void ForChain(const BendingSegment& segment, Visit visit) {
    // The last bone has index chainLength - 1 and the first has 0. Children come before their
    // parents, and the walk ends early if a parent is missing.
    Engine::Handle<Transform> bone = segment.lastTransform;
    for (int index = segment.chainLength - 1; index >= 0 && bone; --index) {
        visit(*bone, static_cast<size_t>(index));
        bone = bone->Parent();
    }
}

}  // namespace

// Lists the settings; running state such as the angles and rest directions is set by InitSegments.
void BendingSegment::Reflect(Engine::Fields& fields) {
    fields("firstTransform", firstTransform);
    fields("lastTransform", lastTransform);
    fields("thresholdAngleDifference", thresholdAngleDifference);
    fields("bendingMultiplier", bendingMultiplier);
    fields("maxAngleDifference", maxAngleDifference);
    fields("maxBendingAngle", maxBendingAngle);
    fields("responsiveness", responsiveness);
    fields("responsivenessExceed", responsivenessExceed);
    fields("followPrevBack", followPrevBack);
    fields("debug", debug);
}

void NonAffectedJoints::Reflect(Engine::Fields& fields) {
    fields("joint", joint);
    fields("effect", effect);
}

void AnimatorHeadLookAtCtrl::Reflect(Engine::Fields& fields) {
    fields("blendSpeed", blendSpeed);
    fields("blendAnimationLength", blendAnimationLength);
    fields("HeadTargetObj", HeadTargetObj);
    fields("rootNode", rootNode);
    fields("segments", segments);
    fields("nonAffectedJoints", nonAffectedJoints);
    fields("headLookVector", headLookVector);
    fields("headUpVector", headUpVector);
    fields("effect", effect);
    fields("overrideAnimation", overrideAnimation);
    fields("enableLookAt", enableLookAt);
}

// Measures in the plane at right angles to the axis, with a sign: from x to y around z is a
// quarter turn, from y to x the same with a minus.
float AnimatorHeadLookAtCtrl::AngleAroundAxis(Vector3 dirA, Vector3 dirB, Vector3 axis) {
    dirA -= Project(dirA, axis);
    dirB -= Project(dirB, axis);
    const float angle = Math::Angle(dirA, dirB);
    return angle * (glm::dot(axis, glm::cross(dirA, dirB)) < 0 ? -1.0f : 1.0f);
}

void AnimatorHeadLookAtCtrl::OnStart() {
    // EnableLookAt may have set up already; a second setup would take bones that are already
    // turned as the rest pose and zero their angles.
    if (!_started) SetUp();
}

// Carries a direction given in the root's axes into the space of the first bone's parent, the
// space in which StepSegment also expresses the goal.
Quaternion AnimatorHeadLookAtCtrl::ParentSpace(const BendingSegment& segment) const {
    const Engine::Handle<Transform> parent = segment.firstTransform ? segment.firstTransform->Parent() : nullptr;
    const Quaternion parentRotation = parent ? parent->Rotation() : kIdentity;
    const Quaternion root = rootNode ? rootNode->Rotation() : GetTransform().Rotation();
    return glm::inverse(parentRotation) * root;
}

void AnimatorHeadLookAtCtrl::SetUp() {
    if (!rootNode) rootNode = GetTransform();
    if (!HeadTargetObj) {
        const Engine::Handle<Transform> parent = GetTransform().Parent();
        const Engine::Handle<Transform> grandparent = parent ? parent->Parent() : nullptr;
        // Starts two levels up where it can, so that a camera beside the character's holder is
        // found; otherwise the character's own subtree is searched. If neither has one, Step falls
        // back on the main camera.
        const Transform& searched = grandparent ? *grandparent : GetTransform();
        if (const auto camera = searched.Owner().GetComponentInChildren<Engine::Camera>())
            HeadTargetObj = camera->GetTransform();
    }
    InitSegments();
    _started = true;
    charAnimator = Owner().GetComponentInChildren<Engine::Animator>();
}

void AnimatorHeadLookAtCtrl::InitSegments() {
    for (BendingSegment& segment : segments) {
        const Quaternion space = ParentSpace(segment);
        segment.referenceLookDir = space * Math::Normalize(headLookVector);
        segment.referenceUpDir = space * Math::Normalize(headUpVector);
        segment.angleH = 0;
        segment.angleV = 0;
        segment.needBack = false;
        segment.dirUp = segment.referenceUpDir;
        // A first bone that does not stand above the last (a template naming its bones otherwise) would have the
        // chain run up past the character into the stage that holds it, and turn that, and its camera, every frame:
        // such a chain ends below the character's own node.
        const bool firstAbove = segment.firstTransform && segment.lastTransform &&
                                segment.lastTransform->IsChildOf(*segment.firstTransform);
        segment.chainLength = 1;
        // Counts both ends: a head directly under the neck makes 2, and the same bone for first
        // and last leaves 1.
        for (Engine::Handle<Transform> bone = segment.lastTransform; bone && bone != segment.firstTransform;) {
            bone = bone->Parent();
            if (!bone || (!firstAbove && bone == GetTransform())) break;
            ++segment.chainLength;
        }
        segment.origRotations.assign(static_cast<size_t>(segment.chainLength), kIdentity);
        ForChain(segment, [&](Transform& bone, size_t index) { segment.origRotations[index] = bone.LocalRotation(); });
    }
}

void AnimatorHeadLookAtCtrl::OnLateUpdate() {
    Step(Engine::Time::Delta());
}

void AnimatorHeadLookAtCtrl::Step(float deltaTime) {
    if (deltaTime == 0 || !enableLookAt) return;
    if (startDisable) return InterpolateToAinmPos(deltaTime);
    // An emptied handle lands here as well, so a target that has gone gives way to the main
    // camera.
    if (!HeadTargetObj) {
        const Engine::Handle<Engine::Camera> main = Engine::Camera::Main();
        if (main) HeadTargetObj = main->GetTransform();
    }
    if (!HeadTargetObj) return;
    target = HeadTargetObj->Position();

    // Taken before the chains turn, as the loop after them needs both directions to undo part of
    // what the joints were carried along by.
    std::vector<Vector3> jointDirections;
    for (const NonAffectedJoints& joint : nonAffectedJoints) {
        jointDirections.push_back(joint.joint ? FirstChildDirection(*joint.joint) : Vector3(0));
    }
    // The order matters: a segment reads the needBack that the one before it set in this step, and
    // measures from a parent that may already have been turned.
    for (size_t index = 0; index < segments.size(); ++index) StepSegment(index, deltaTime);
    for (size_t index = 0; index < nonAffectedJoints.size(); ++index) {
        const NonAffectedJoints& joint = nonAffectedJoints[index];
        if (!joint.joint) continue;
        const Vector3 now = FirstChildDirection(*joint.joint);
        // The effect is the part of the turn that the joint keeps: after a turn of 30 degrees, 0
        // puts it back, 0.25 leaves 7.5 degrees and 1 leaves it all.
        const Vector3 kept = SlerpVector(jointDirections[index], now, joint.effect);
        joint.joint->SetRotation(Math::FromToRotation(now, kept) * joint.joint->Rotation());
    }
}

void AnimatorHeadLookAtCtrl::StepSegment(size_t index, float deltaTime) {
    BendingSegment& segment = segments[index];
    if (!segment.firstTransform || !segment.lastTransform) return;
    // TurnChain adds its turn to the pose it finds, so this replaces the animated pose with the
    // one stored at setup.
    if (overrideAnimation) {
        ForChain(segment, [&](Transform& bone, size_t k) {
            if (k < segment.origRotations.size()) bone.SetLocalRotation(segment.origRotations[k]);
        });
    }
    if (charAnimator) {
        blendTimeCount += charAnimator->CurrentState().IsName(kIdleState) ? deltaTime : -deltaTime;
        // With an animator the curve replaces the configured multiplier, so the look fades with
        // the time spent in or out of the idle state.
        segment.bendingMultiplier = blendSpeed.Evaluate(blendTimeCount / blendAnimationLength);
    }
    const Engine::Handle<Transform> parent = segment.firstTransform->Parent();
    const Quaternion parentRotation = parent ? parent->Rotation() : kIdentity;
    // In the parent's space, like the rest directions, so that the two can be compared while the
    // body turns.
    const Vector3 goal = glm::inverse(parentRotation) * Math::Normalize(target - segment.lastTransform->Position());
    const Engine::Vector2 angles = GoalAngles(segment, goal);
    float h = angles.x, v = angles.y;

    const Engine::Vector4& limits = segment.maxBendingAngle;
    const bool previousBack = index > 0 && segments[index - 1].needBack && segment.followPrevBack;
    // A factor past one, as in the snap of a switch-on or on a long frame, reaches the goal and doesn't overshoot it.
    if (previousBack || h < limits.x || h > limits.y) {
        // Out of reach, the chain gives up and eases to its rest direction at its own rate instead
        // of straining at the limit.
        segment.needBack = true;
        segment.angleH = Math::Lerp(segment.angleH, 0.0f, deltaTime * segment.responsivenessExceed);
        segment.angleV = Math::Lerp(segment.angleV, 0.0f, deltaTime * segment.responsivenessExceed);
    } else if (index > 0 || (h >= limits.x + kEdgeBand && h <= limits.y - kEdgeBand)) {
        // The first segment takes up the look again only once the angle is inside the limits by
        // the edge band. With a limit of 60 and a band of 5 it gives up past 60 and resumes at 55;
        // between them it holds its angles, so a target at the edge causes no flicker.
        segment.needBack = false;
        h = std::clamp(h, limits.x, limits.y);
        // A vertical angle past its limits is held there and, unlike a horizontal one, doesn't
        // make the chain give up.
        v = std::clamp(v, limits.z, limits.w);
        segment.angleH = Math::Lerp(segment.angleH, h, deltaTime * segment.responsiveness);
        segment.angleV = Math::Lerp(segment.angleV, v, deltaTime * segment.responsiveness);
    }
    TurnChain(segment, parentRotation, deltaTime);
}

Engine::Vector2 AnimatorHeadLookAtCtrl::GoalAngles(const BendingSegment& segment, const Vector3& goal) {
    const float h = AngleAroundAxis(segment.referenceLookDir, goal, segment.referenceUpDir);
    // Compares the goal with its own projection on the plane across the up, so a goal above that
    // plane gives a negative angle. The z of maxBendingAngle therefore bounds looking up and its w
    // looking down.
    const float v =
        AngleAroundAxis(goal - Project(goal, segment.referenceUpDir), goal, glm::cross(segment.referenceUpDir, goal));
    // The order of each max's arguments matters: an angle that is no number (a target that is none) comes second and
    // loses, so its goal reads as straight ahead and no chain keeps it.
    const auto shape = [&](float angle) {
        const float beyond = std::max(0.0f, std::abs(angle) - segment.thresholdAngleDifference) * Sign(angle);
        // The larger of two demands: the scaled part beyond the threshold, and what keeps the
        // chain within maxAngleDifference of the target. With threshold 10, multiplier 0.5 and
        // maximum 30, an angle of 60 gives 25 against 30, so 30; an angle of 8 gives 0.
        return std::max(std::abs(beyond) * std::abs(segment.bendingMultiplier),
                        std::abs(angle) - segment.maxAngleDifference) *
               Sign(angle) * Sign(segment.bendingMultiplier);
    };
    return {shape(h), shape(v)};
}

void AnimatorHeadLookAtCtrl::TurnChain(BendingSegment& segment, const Quaternion& parentRotation,
                                       float deltaTime) const {
    // Applied from the right: the look tilts about the rest pose's side axis first and then swings
    // about the up.
    Vector3 look = Math::AngleAxis(segment.angleH, segment.referenceUpDir) *
                   Math::AngleAxis(segment.angleV, glm::cross(segment.referenceUpDir, segment.referenceLookDir)) *
                   segment.referenceLookDir;
    // The up is bent to the look, not the look flattened to the up: that would lose every vertical angle.
    Vector3 up = segment.referenceUpDir;
    OrthoNormalize(look, up);
    // The up follows with a delay, so a sudden change of the look doesn't roll the head at once.
    // Blending takes it off the right angle, which the next line restores.
    segment.dirUp = SlerpVector(segment.dirUp, up, deltaTime * kUpFollow);
    OrthoNormalize(look, segment.dirUp);

    // The world turn that carries the rest frame onto the wanted one.
    const Quaternion delta =
        (parentRotation * Math::LookRotation(look, segment.dirUp)) *
        glm::inverse(parentRotation * Math::LookRotation(segment.referenceLookDir, segment.referenceUpDir));
    // Turning a parent carries its children along, so the shares add up towards the last bone: at
    // effect 1, a 30 degree turn over 3 bones is 10 each, and the last ends up turned by 30.
    const Quaternion share = Math::Slerp(kIdentity, delta, effect / static_cast<float>(segment.chainLength));
    ForChain(segment, [&](Transform& bone, size_t) { bone.SetRotation(share * bone.Rotation()); });
}

// Starts the angles from where the head faces now, relative to the rest direction, and saves the
// bones' rotations as the pose to ease back to. It must run before the look-at turns the bones, or
// the ease would end in a turned pose.
void AnimatorHeadLookAtCtrl::InitNowSegments() {
    for (BendingSegment& segment : segments) {
        const Vector3 now = Math::Normalize(ParentSpace(segment) * Math::Normalize(headLookVector));
        segment.angleH = AngleAroundAxis(segment.referenceLookDir, now, segment.referenceUpDir);
        segment.angleV =
            AngleAroundAxis(now - Project(now, segment.referenceUpDir), now, glm::cross(segment.referenceUpDir, now));
        segment.angleAnimOrigRotations.assign(static_cast<size_t>(segment.chainLength), kIdentity);
        ForChain(segment, [&](Transform& bone, size_t k) { segment.angleAnimOrigRotations[k] = bone.LocalRotation(); });
    }
}

void AnimatorHeadLookAtCtrl::EnableLookAt(bool isEnable) {
    if (!_started) SetUp();
    if (isEnable) {
        // The look-at counts as on until an ease back ends.
        if (enableLookAt) return;
        InitNowSegments();
        if (!_cancelLookAtCoroutine.IsDone()) _cancelLookAtCoroutine.Stop();
        // May still be set from a switch-off asked for while the look-at was off, as Step returns
        // before the ease then; left set, it would start an ease back now.
        startDisable = false;
        enableLookAt = true;
        LookImmediate();
        return;
    }
    // One ease at a time: a second request, before or during it, changes nothing.
    if (startDisable || !_cancelLookAtCoroutine.IsDone()) return;
    if (Owner().ActiveInHierarchy()) _cancelLookAtCoroutine = StartRoutine(CancelLookAt());
}

Engine::Routine AnimatorHeadLookAtCtrl::CancelLookAt() {
    // By the end of the frame the late update has turned the bones, so the ease starts from the
    // pose last shown.
    co_await Engine::EndOfFrame();
    startDisable = true;
    for (BendingSegment& segment : segments) {
        segment.angleAnimRotations.assign(static_cast<size_t>(segment.chainLength), kIdentity);
        ForChain(segment, [&](Transform& bone, size_t k) { segment.angleAnimRotations[k] = bone.LocalRotation(); });
    }
}

void AnimatorHeadLookAtCtrl::InterpolateToAinmPos(float deltaTime) {
    bool done = true;
    for (BendingSegment& segment : segments) {
        ForChain(segment, [&](Transform& bone, size_t k) {
            if (k >= segment.angleAnimRotations.size() || k >= segment.angleAnimOrigRotations.size()) return;
            // Blends the saved copy and not the bone's own rotation, which the animation may write
            // anew between frames.
            Quaternion& now = segment.angleAnimRotations[k];
            now = Math::Lerp(now, segment.angleAnimOrigRotations[k], deltaTime * segment.responsivenessExceed);
            bone.SetLocalRotation(now);
            // A single bone still farther off than kBackDone keeps the ease going for all the
            // chains.
            if (Math::Angle(now, segment.angleAnimOrigRotations[k]) > kBackDone) done = false;
        });
    }
    if (!done) return;
    enableLookAt = false;
    startDisable = false;
}

void AnimatorHeadLookAtCtrl::LookImmediate() {
    if (segments.empty()) return;
    // Raised for a single step, so that the first chain reaches a goal within its limits at once;
    // the others follow at their own pace.
    const float kept = segments[0].responsiveness;
    segments[0].responsiveness = kSnapResponsiveness;
    // Step does nothing for a delta of zero, so a fixed step stands in while time is held still.
    Step(Engine::Time::Delta() > 0 ? Engine::Time::Delta() : Engine::Time::kFixedStep);
    segments[0].responsiveness = kept;
}

// Switches the look-at off at once, dropping a pending or running ease; the bones stay as the last
// step left them until something else moves them.
void AnimatorHeadLookAtCtrl::ImmediatelyEnableLookAt() {
    if (!enableLookAt) return;
    if (!_cancelLookAtCoroutine.IsDone()) _cancelLookAtCoroutine.Stop();
    enableLookAt = false;
    startDisable = false;
}

void AnimatorHeadLookAtCtrl::OnDestroy() {
    enableLookAt = false;
    HeadTargetObj = nullptr;
    target = Vector3(0);
    startDisable = false;
}

}  // namespace GameFramework
