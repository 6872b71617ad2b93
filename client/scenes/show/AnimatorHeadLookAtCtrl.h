#pragma once

#include <vector>

#include "engine/base/Curve.h"
#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Animator;
class Fields;
class Transform;
}  // namespace Engine

namespace GameFramework {

/// One bone chain that bends towards the target, with its own limits and speeds. Set on the character template.
struct BendingSegment {
    void Reflect(Engine::Fields& fields);

    Engine::Handle<Engine::Transform> firstTransform;
    Engine::Handle<Engine::Transform> lastTransform;
    float thresholdAngleDifference = 0;
    float bendingMultiplier = 1;
    float maxAngleDifference = 100;
    /// Degrees: x least and y greatest horizontal, z least and w greatest vertical.
    Engine::Vector4 maxBendingAngle{-80, 80, -80, 80};
    float responsiveness = 5;
    float responsivenessExceed = 5;
    bool followPrevBack = false;
    bool debug = false;

    float angleH = 0;
    float angleV = 0;
    Engine::Vector3 dirUp{0};
    Engine::Vector3 referenceLookDir{0};
    Engine::Vector3 referenceUpDir{0};
    int chainLength = 0;
    /// Local rotations, the last bone at index chainLength - 1.
    std::vector<Engine::Quaternion> origRotations;
    std::vector<Engine::Quaternion> angleAnimOrigRotations;
    std::vector<Engine::Quaternion> angleAnimRotations;
    bool needBack = false;
};

/// A joint kept out of the bending: 0 keeps its direction, 1 follows fully.
struct NonAffectedJoints {
    void Reflect(Engine::Fields& fields);

    Engine::Handle<Engine::Transform> joint;
    float effect = 0;
};

/// Bends bone chains of an animated character, after animation, so that their ends look at a target (by default a
/// camera). The bending fades in while the body stands in its plain idle state and out otherwise, through a blend
/// timer shared by every instance, which the idle-action component resets on each state change.
class AnimatorHeadLookAtCtrl : public Engine::ScriptComponent {
public:
    /// Seconds of blend: 0 on entering "Idle", 1 on entering any other shown state.
    static inline float blendTimeCount = 0;
    static constexpr std::string_view kIdleState = "Base Layer.Idle";
    static constexpr float kEdgeBand = 0.2f;
    static constexpr float kSnapResponsiveness = 10000;
    static constexpr float kUpFollow = 5;
    static constexpr float kBackDone = 0.001f;

    /// Signed degrees from a to b about the axis, after dropping both vectors' parts along it.
    static float AngleAroundAxis(Engine::Vector3 dirA, Engine::Vector3 dirB, Engine::Vector3 axis);

    void EnableLookAt(bool isEnable);
    void LookImmediate();
    void ImmediatelyEnableLookAt();
    /// One look-at step of `deltaTime` seconds; the frame runs it after animation.
    void Step(float deltaTime);
    void SetUp();

    bool IsEasingBack() const { return startDisable; }

    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    Engine::Handle<Engine::Animator> charAnimator;
    Engine::Curve blendSpeed = Engine::Curve::EaseInOut(0, 0, 1, 1);
    float blendAnimationLength = 5;
    Engine::Handle<Engine::Transform> HeadTargetObj;
    Engine::Handle<Engine::Transform> rootNode;
    std::vector<BendingSegment> segments;
    std::vector<NonAffectedJoints> nonAffectedJoints;
    Engine::Vector3 headLookVector{0, 0, 1};
    Engine::Vector3 headUpVector{0, 1, 0};
    float effect = 1;
    bool overrideAnimation = false;
    bool enableLookAt = false;
    Engine::Vector3 target{0};

private:
    void InitSegments();
    void InitNowSegments();
    void StepSegment(size_t index, float deltaTime);
    /// The turns towards `goal`, a direction in the chain parent's space, about the reference up and then sideways:
    /// degrees, past the segment's threshold and scaled by its multiplier.
    static Engine::Vector2 GoalAngles(const BendingSegment& segment, const Engine::Vector3& goal);
    /// Turns the chain's bones to the segment's angles, each by its share, with the up direction following slowly.
    void TurnChain(BendingSegment& segment, const Engine::Quaternion& parentRotation, float deltaTime) const;
    void InterpolateToAinmPos(float deltaTime);
    Engine::Routine CancelLookAt();
    Engine::Quaternion ParentSpace(const BendingSegment& segment) const;

    bool startDisable = false;
    bool _started = false;
    Engine::RoutineHandle _cancelLookAtCoroutine;
};

}  // namespace GameFramework
