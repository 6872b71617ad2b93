/*
 * Sorts colour keys by time once, at construction, so that each evaluation can find the two
 * neighbours by binary search.
 */
#include "engine/base/Gradient.h"

#include <algorithm>

namespace Engine {

Gradient::Gradient(std::vector<GradientKey> keys) : m_keys(std::move(keys)) {
    // A NaN time has no place in an order, and would break both the sort and the search.
    std::erase_if(m_keys, [](const GradientKey& key) { return std::isnan(key.time); });
    std::ranges::stable_sort(m_keys, {}, &GradientKey::time);
}

Color Gradient::Evaluate(float time) const {
    if (m_keys.empty()) return Color::White();
    const auto next = std::ranges::upper_bound(m_keys, time, {}, &GradientKey::time);
    if (next == m_keys.begin()) return next->color;
    if (next == m_keys.end()) return m_keys.back().color;
    // Neither neighbour is missing here.
    return Math::Lerp(next[-1].color, next->color, Math::InverseLerp(next[-1].time, next->time, time));
}

}  // namespace Engine
