#pragma once

#include <optional>
#include <utility>

#include "engine/motion/Director.h"

namespace GameFramework {

/// Where a show's timeline was when its scene was hidden. Switched off with the scene, a timeline stops; shown again,
/// it goes on from where it was, or holds its end. Nothing is kept of a timeline that was not playing.
class HiddenTimeline {
public:
    void Hold(const Engine::Handle<Engine::Director>& director) {
        m_time.reset();
        if (director && director->IsPlaying()) m_time = director->GetTime();
    }
    void Resume(const Engine::Handle<Engine::Director>& director) {
        const std::optional<double> time = std::exchange(m_time, std::nullopt);
        if (!time || !director) return;
        director->SetTime(*time);
        director->Play();
    }
    /// A timeline moved while hidden goes on from there when shown.
    void Move(double time) {
        if (m_time) m_time = time;
    }
    void Forget() { m_time.reset(); }

private:
    std::optional<double> m_time;
};

}  // namespace GameFramework
