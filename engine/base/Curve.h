#pragma once

#include <vector>

namespace Engine {

/// What a curve does outside its keys.
enum class WrapMode { Clamp, Loop, PingPong };

struct CurveKey {
    float time = 0;
    float value = 0;
    /// Slopes, in value per unit of time. An infinite one makes its segment a step.
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const CurveKey&) const = default;
};

/// A cubic Hermite curve through keys kept in order of time.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys, WrapMode before = WrapMode::Clamp, WrapMode after = WrapMode::Clamp);

    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    /// 0 for a curve without keys.
    float Evaluate(float time) const;
    /// A time that reads as `time` does, brought back by whole turns once past the last key of a curve that repeats
    /// there; any other time as it is. A clock that drives a repeating curve stays small with it, where a float of a
    /// week's seconds would step by a sixteenth of a second; one kept in double is folded without losing its fractions.
    float Fold(double time) const;

    const std::vector<CurveKey>& Keys() const { return m_keys; }
    void SetWrapAfter(WrapMode mode) { m_after = mode; }

    bool operator==(const Curve&) const = default;

private:
    float WrapTime(float time) const;

    std::vector<CurveKey> m_keys;
    WrapMode m_before = WrapMode::Clamp;
    WrapMode m_after = WrapMode::Clamp;
};

}  // namespace Engine
