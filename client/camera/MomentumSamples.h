#pragma once

#include <deque>
#include <numeric>

#include "engine/base/Math.h"

namespace Pannix {

/// The last few movements of a drag, whose mean carries on when the finger lifts.
class MomentumSamples {
public:
    static constexpr size_t momentumSamplesCount = 5;

    void Add(const Engine::Vector3& sample) {
        m_samples.push_back(sample);
        if (m_samples.size() > momentumSamplesCount) m_samples.pop_front();
    }
    void Clear() { m_samples.clear(); }

    /// Zero without samples.
    Engine::Vector3 Mean() const {
        const Engine::Vector3 sum = std::accumulate(m_samples.begin(), m_samples.end(), Engine::Vector3(0));
        return m_samples.empty() ? sum : sum / static_cast<float>(m_samples.size());
    }

private:
    std::deque<Engine::Vector3> m_samples;
};

}  // namespace Pannix
