#pragma once

#include <vector>

#include "engine/base/Color.h"

namespace Engine {

struct GradientKey {
    float time = 0;
    Color color;

    bool operator==(const GradientKey&) const = default;
};

/// Colours blended linearly between keys, and held beyond the first and the last.
class Gradient {
public:
    Gradient() = default;
    explicit Gradient(std::vector<GradientKey> keys);

    /// White for a gradient without keys.
    Color Evaluate(float time) const;

    const std::vector<GradientKey>& Keys() const { return m_keys; }

    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientKey> m_keys;
};

}  // namespace Engine
