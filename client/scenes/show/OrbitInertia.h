#pragma once

#include <optional>

namespace GameFramework {

/// A drag that turns something about the up axis, and the coast after it: each drag step is recorded, and once the
/// finger lifts the last step shrinks to nothing over `m_SubAroundTime`. It only counts; what turns, and whether a drag
/// counts at all, is its owner's. Plain state, held by value by the hero show's framing and by the lord display.
class OrbitInertia {
public:
    /// Pixels of drag that turn nothing.
    static constexpr float kDeadZone = 0.01f;
    /// The coast ends once its step is this many degrees or less.
    static constexpr float kCoastEnd = 0.003f;

    /// A drag begins at `x`, which ends any coast.
    void Start(float x);
    /// The finger is at `x`: the degrees to turn, `degreesPerPixel` for each pixel moved and a move beyond `m_MaxRound`
    /// pixels counting as that many when `clamped`. Within the dead zone the step is only recorded, and nothing turns.
    std::optional<float> Drag(float x, float degreesPerPixel, bool clamped);
    /// The finger lifted: the last step, in its direction, is the coast's first.
    void Release();
    /// The signed degrees to turn this frame while coasting, none when not. The step before the last is turned once
    /// more as the coast ends.
    std::optional<float> Coast(float deltaTime);
    /// Forgets the last step and ends any coast.
    void Halt();

    float LastAroundStep() const { return m_LastAroundStep; }
    bool IsDragStopping() const { return m_IsDragStopIng; }

private:
    float m_LastPosX = 10000;
    /// Degrees.
    float m_LastAroundStep = 0;
    /// Degrees less per second while coasting.
    float m_SubAroundStep = 0;
    int m_LastAround_Dir = 1;
    bool m_IsDragStopIng = false;
    float m_MaxRound = 35;
    /// Seconds.
    float m_SubAroundTime = 0.8f;
};

}  // namespace GameFramework
