#pragma once

#include <functional>

#include "engine/base/Object.h"

namespace Engine::Gui {

/// Work that an object wants done by the stage's frame. It is a member of its owner and ends with it, and the owner is
/// kept alive while the work runs, so the work may capture `this`.
class Ticker {
public:
    enum class Phase {
        /// Every frame, after input, until stopped.
        Animation,
        /// Once, before the next draw.
        Layout,
    };

    /// The work gets the frame's length in unscaled seconds.
    Ticker(Object& owner, Phase phase, std::function<void(float)> work);
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;
    ~Ticker() { Stop(); }

    void Start();
    void Stop();
    bool IsRunning() const { return m_slot != kIdle; }

    /// Does pending layout work now.
    void Flush();

    /// For the stage.
    static void RunAll(Phase phase, float seconds);

private:
    static constexpr size_t kIdle = static_cast<size_t>(-1);

    Object& m_owner;
    Phase m_phase;
    std::function<void(float)> m_work;
    size_t m_slot = kIdle;
};

}  // namespace Engine::Gui
