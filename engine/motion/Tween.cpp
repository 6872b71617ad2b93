/*
 * Carries a tween from its delay through its passes to its end. Advance adds time, Begin runs the
 * opening callbacks once, and Apply hands eased progress to the step. Complete and Abandon are the
 * two ways out, and both take the handlers away so that none runs twice.
 */
#include "engine/motion/Tween.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace Engine {
namespace {

/// So that thirty steps of 1/30 s make a second, whichever way their sum was rounded.
constexpr double kRounding = 1e-6;

void Call(const Tween::Callback& callback) {
    if (callback) Log::Guard(callback);
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    m_ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative and NaN values become 0.
    m_delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetDuration(float seconds) {
    m_duration = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetRepeat(int count, bool yoyo) {
    m_repeats = count;
    m_yoyo = yoyo;
    return *this;
}

Tween& Tween::SetSpeed(float speed) {
    m_speed = speed > 0 ? speed : 0;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    m_unscaled = unscaled;
    return *this;
}

Tween& Tween::SetPaused(bool paused) {
    m_paused = paused;
    return *this;
}

Tween& Tween::OnStart(Callback callback) {
    if (IsActive()) m_handlers->start = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    if (IsActive()) m_handlers->complete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(Callback callback) {
    if (IsActive()) m_handlers->kill = std::move(callback);
    return *this;
}

Tween& Tween::Then(Tween& next) {
    // Only a tween that has not begun can be held back; any other is returned unchanged.
    if (IsActive() && next.m_state == State::Delayed) {
        next.m_state = State::Held;
        m_handlers->followers.push_back(SharedFrom(&next));
    }
    return next;
}

void Tween::Seek(float seconds) {
    // Elapsed time includes the delay: with a delay of 1, seeking to 2 stores 3.
    m_elapsed = double{m_delay} + (seconds > 0 ? seconds : 0);
    if (IsActive()) Advance(0);
}

void Tween::Stop(bool finish) {
    if (!IsActive()) return;
    // Once the target is gone even `finish` abandons, and the kill callback stays silent.
    if (!finish || !TargetLives()) return Abandon(TargetLives());
    // Stopped during its delay, it must still prepare, or the end would be applied without a start
    // value. These callbacks may end it, hence the check below.
    Begin();
    if (IsActive()) Complete();
}

void Tween::Advance(float seconds) {
    m_elapsed += seconds * m_speed;
    const double time = m_elapsed - m_delay;
    if (m_state != State::Running) {
        if (time < -kRounding) return;
        Begin();
        if (!IsActive()) return;
    }
    if (m_repeats == 0 && time + kRounding < m_duration) return Apply(static_cast<float>(time) / m_duration);
    // A duration of 2 with 2 repeats completes at 6. A duration of 0 completes even when set to
    // repeat for ever, which keeps the division below from zero.
    if (m_duration == 0 || (m_repeats >= 0 && time + kRounding >= m_duration * (m_repeats + 1.0))) return Complete();

    // Two passes are one full yoyo cycle. At time 2.5 with duration 2 this is 1.25, giving 0.75
    // with yoyo and 0.25 without.
    const auto passes = static_cast<float>(std::fmod(time / m_duration, 2));
    Apply(m_yoyo ? Math::PingPong(passes, 1) : Math::Repeat(passes, 1));
}

void Tween::Begin() {
    if (std::exchange(m_state, State::Running) == State::Running) return;
    Call(std::exchange(m_handlers->prepare, {}));
    Call(std::exchange(m_handlers->start, {}));
}

void Tween::Apply(float time) {
    if (m_step) Log::Guard([&] { m_step(Eased(m_ease, time)); });
}

float Tween::FinalTime() const {
    // An odd number of repeats with yoyo ends on a backward pass, so at the start value.
    return m_yoyo && m_repeats % 2 == 1 ? 0 : 1;
}

void Tween::Complete() {
    // Ended first, so that a callback which stops this tween finds nothing to stop.
    m_state = State::Ended;
    m_completed = true;
    const Handlers handlers = std::exchange(*m_handlers, {});
    Apply(FinalTime());
    for (const auto& follower : handlers.followers) {
        // Released is not stepped by the runner until its sweep makes it Delayed, so a follower
        // does not start within the same frame's step.
        if (const auto next = follower.lock(); next && next->m_state == State::Held) next->m_state = State::Released;
    }
    Call(handlers.complete);
}

void Tween::Abandon(bool tell) {
    m_state = State::Ended;
    const Handlers handlers = std::exchange(*m_handlers, {});
    if (tell) Call(handlers.kill);
    for (const auto& follower : handlers.followers) {
        // Each follower abandons its own followers in turn, so the whole chain ends.
        if (const auto next = follower.lock()) next->Stop();
    }
}

}  // namespace Engine
