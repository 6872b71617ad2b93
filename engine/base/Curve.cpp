/*
 * Evaluates curves from their keys. The constructor puts the keys in order of time, which the
 * wrapping and the binary search both rely on. Evaluation wraps the time where the curve repeats,
 * finds the keys on either side and blends their values and slopes.
 */
#include "engine/base/Curve.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"

namespace Engine {

Curve::Curve(std::vector<CurveKey> keys, WrapMode before, WrapMode after)
    : m_keys(std::move(keys)), m_before(before), m_after(after) {
    // A NaN time has no place in an order and would upset the sort and the searches after it.
    std::erase_if(m_keys, [](const CurveKey& key) { return std::isnan(key.time); });
    // Keys that share a time keep their given order, and at that time the last of them is read.
    std::ranges::stable_sort(m_keys, {}, &CurveKey::time);
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    const float slope = startTime == endTime ? 0 : (endValue - startValue) / (endTime - startTime);
    return Curve({{startTime, startValue, 0, slope}, {endTime, endValue, slope, 0}});
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return Curve({{startTime, startValue}, {endTime, endValue}});
}

float Curve::WrapTime(float time) const {
    const float start = m_keys.front().time, end = m_keys.back().time;
    switch (time < start ? m_before : time > end ? m_after : WrapMode::Clamp) {
        case WrapMode::Loop:
            return start + Math::Repeat(time - start, end - start);
        case WrapMode::PingPong:
            return start + Math::PingPong(time - start, end - start);
        default:
            return time;
    }
}

float Curve::Fold(double time) const {
    if (m_keys.empty() || !(time > m_keys.back().time)) return static_cast<float>(time);
    const double start = m_keys.front().time, span = m_keys.back().time - start;
    double turn;
    switch (m_after) {
        case WrapMode::Loop:
            turn = span;
            break;
        case WrapMode::PingPong:
            // Within two spans of the start the curve runs back as `Evaluate` does.
            turn = 2 * span;
            break;
        default:
            return static_cast<float>(time);
    }
    // With looping keys from 1 to 3, 8.5 folds to 1 + fmod(7.5, 2) = 2.5.
    return static_cast<float>(turn > 0 ? start + std::fmod(time - start, turn) : start);
}

float Curve::Evaluate(float time) const {
    if (m_keys.empty()) return 0;
    time = WrapTime(time);
    const auto next = std::ranges::upper_bound(m_keys, time, {}, &CurveKey::time);
    if (next == m_keys.begin()) return next->value;
    const CurveKey& a = next[-1];
    // Clamping past the last key happens here, since `WrapTime` leaves such a time as it is.
    if (next == m_keys.end() || std::isinf(a.outTangent) || std::isinf(next->inTangent)) return a.value;

    const CurveKey& b = *next;
    // The search puts `b` after `time` and `a` at or before it, so the span is never zero.
    const float span = b.time - a.time, t = (time - a.time) / span, u = 1 - t;
    // From 0 to 10 over 2 units with both slopes 5, the middle gives 1.25 + 3.75 = 5.
    return u * u * ((1 + 2 * t) * a.value + t * span * a.outTangent) +
           t * t * ((1 + 2 * u) * b.value - u * span * b.inTangent);
}

}  // namespace Engine
