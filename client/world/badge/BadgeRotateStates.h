#pragma once

#include "engine/base/Math.h"

namespace Engine {
class Transform;
}

namespace GameFramework {

class BadgeAnimatorManager;

enum class BadgeRotateState { None, Spin, Jumping, Sliding, Static, Restore1, Restore2 };

/// One behaviour of the badge showcase, turning its target about its own vertical axis; degrees and seconds. The base
/// itself does nothing, which is the rest of a locked badge. States are made once per showcase and reused.
class BadgeRotateBase {
public:
    virtual ~BadgeRotateBase() = default;

    virtual BadgeRotateState State() const { return BadgeRotateState::None; }
    virtual void OnEnterState(BadgeAnimatorManager& manager) { m_BadgeStateManger = &manager; }
    virtual void OnUpdateState(Engine::Transform& /*target*/) {}
    virtual void OnEndState() {}

protected:
    /// The angle about the vertical axis, in [0, 360).
    static float AngleOf(const Engine::Transform& target);
    static void Turn(Engine::Transform& target, float degrees);
    /// This frame's degrees at so many a second on a way back of `total` degrees, never past its end; adds them to
    /// `progress`.
    static float StepToRest(float speed, float& progress, float total);
    void SwitchTo(BadgeRotateState state);

    BadgeAnimatorManager* m_BadgeStateManger = nullptr;
};

/// Two whole turns, then a wobble.
class SpinState : public BadgeRotateBase {
public:
    explicit SpinState(float speed) : m_RotateSpeed(speed) {}
    BadgeRotateState State() const override { return BadgeRotateState::Spin; }
    void OnEnterState(BadgeAnimatorManager& manager) override;
    void OnUpdateState(Engine::Transform& target) override;

private:
    Engine::Vector3 m_RotateAxis{0, -1, 0};
    float m_RotateSpeed;
    float m_TotalAngles = 0;
    float m_ProgressRotateAngles = 0;
};

/// Swings between about -30 and +30 degrees, slowing down, without end.
class JumpingState : public BadgeRotateBase {
public:
    JumpingState(float low, float high) : m_JumpHighRotateSpeed(high), m_JumpLowRotateSpeed(low) {}
    BadgeRotateState State() const override { return BadgeRotateState::Jumping; }
    void OnEnterState(BadgeAnimatorManager& manager) override;
    void OnUpdateState(Engine::Transform& target) override;

protected:
    float m_JumpHighRotateSpeed;
    float m_JumpLowRotateSpeed;
    float m_Direction = -1;
    float m_JumpRotateSpeed = 0;
    float m_JumpAngles = 0;
    int m_JumpingTimes = 0;
};

/// The wobble of an unlocked badge, which returns to rest after four reversals.
class UnlockJumpState : public JumpingState {
public:
    using JumpingState::JumpingState;
    void OnUpdateState(Engine::Transform& target) override;
};

/// Follows a drag across the stage.
class SlidingState : public BadgeRotateBase {
public:
    BadgeRotateState State() const override { return BadgeRotateState::Sliding; }
    void OnEnterState(BadgeAnimatorManager& manager) override;
    void OnUpdateState(Engine::Transform& target) override;

private:
    float m_LastPos_X = -1;
    float m_RotateSpeed = 2;
};

/// A second's pause after a drag.
class StaticState : public BadgeRotateBase {
public:
    BadgeRotateState State() const override { return BadgeRotateState::Static; }
    void OnEnterState(BadgeAnimatorManager& manager) override;
    void OnUpdateState(Engine::Transform& target) override;

private:
    float m_StaticTime = 0;
};

/// Back to rest, turning down and speeding up, then a spin.
class Restore1State : public BadgeRotateBase {
public:
    Restore1State(float low, float high) : m_RestoreLowRotateSpeed(low), m_RestoreHighRotateSpeed(high) {}
    BadgeRotateState State() const override { return BadgeRotateState::Restore1; }
    void OnEnterState(BadgeAnimatorManager& manager) override;
    void OnUpdateState(Engine::Transform& target) override;

private:
    float m_RestoreLowRotateSpeed;
    float m_RestoreHighRotateSpeed;
    float m_TotalAngles = 0;
    float m_RestoreRotateSpeed = 0;
    float m_ProgressRotateAngles = 0;
};

/// A locked badge's way back to rest, the shorter way round, in a given time.
class Restore2State : public BadgeRotateBase {
public:
    explicit Restore2State(float seconds) : m_RestoreRotateTime(seconds) {}
    BadgeRotateState State() const override { return BadgeRotateState::Restore2; }
    void OnEnterState(BadgeAnimatorManager& manager) override;
    void OnUpdateState(Engine::Transform& target) override;

private:
    float m_RestoreRotateTime;
    float m_RestoreRotateAngleSpeed = 0;
    float m_TotalAngles = 0;
    float m_Direction = -1;
    float m_ProgressRotateAngles = 0;
};

}  // namespace GameFramework
