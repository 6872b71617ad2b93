/*
 * Plays timed steps onto widget properties, forwards or backwards, for a number of rounds. Start
 * rewinds the targets and starts the ticker, which feeds Advance; that moves m_time and has
 * RunSteps write values through Apply and set off sounds, inner transitions and hooks. Hooks may
 * stop or restart the transition in the middle of a frame, so Start and Stop both raise m_run, and
 * a RunSteps that finds it changed leaves the new run alone.
 */
#include "engine/gui/widgets/Transition.h"

#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/gui/UIConfig.h"
#include "engine/gui/widgets/Component.h"
#include "engine/gui/widgets/Properties.h"

namespace Engine::Gui {
namespace {

constexpr int kMostRoundsInAFrame = 16;

}  // namespace

// The duration is the latest end, not the last step's: 0 + 2 and 1 + 0.5 give 2.
Transition::Transition(std::string name, std::vector<Step> steps)
    : m_name(std::move(name)), m_steps(std::move(steps)), m_progress(m_steps.size()) {
    for (const Step& step : m_steps) m_duration = std::max(m_duration, step.time + step.duration);
}

void Transition::Play(Callback onComplete, int times, float delay) {
    Start(std::move(onComplete), times, delay, false);
}

void Transition::PlayReverse(Callback onComplete, int times, float delay) {
    Start(std::move(onComplete), times, delay, true);
}

void Transition::Start(Callback onComplete, int times, float delay, bool reversed) {
    if (m_disposed) return;
    const auto keepAlive = shared_from_this();
    ++m_run;
    m_onComplete = std::move(onComplete);
    m_timesLeft = times;
    m_reversed = reversed;
    // Time below zero holds back the steps, and only before the first round. It passes at
    // timeScale too.
    m_time = -delay;
    paused = false;
    m_ticker.Start();
    Rewind();
    RunSteps();
}

// Every property takes the value that its first step starts from, so that what fades in later is hidden until then.
void Transition::Rewind() {
    std::ranges::fill(m_progress, Progress::Waiting);
    // Backwards, so that among steps sharing a property the earliest writes last and its value
    // stays.
    for (size_t position = m_steps.size(); position-- > 0;) Apply(m_steps[StepAt(position)], 0);
}

void Transition::Stop(bool toEnd, bool callCompletion) {
    const auto keepAlive = shared_from_this();
    ++m_run;
    m_ticker.Stop();
    // Emptied before the call, so that a callback which plays the transition again keeps the new
    // run's callback.
    const Callback onComplete = std::exchange(m_onComplete, nullptr);
    for (size_t position = 0; toEnd && position < m_steps.size(); ++position) Apply(m_steps[StepAt(position)], 1);
    if (callCompletion) onComplete();
}

void Transition::Advance(float seconds) {
    if (paused) return;
    // A script's time scale that is no number, or endless, would hold the time there for good: the frame passes none.
    const float time = m_time + seconds * timeScale;
    if (!std::isfinite(time)) return;
    m_time = time;
    // A long frame may hold several rounds: each runs its steps and hooks, and counts. One of no duration takes a
    // frame. Of more rounds than kMostRoundsInAFrame, the earlier are counted without being run.
    if (m_duration > 0) {
        double skipped = std::floor(m_time / m_duration) - kMostRoundsInAFrame;
        // At least the last round is run, so that the end values and the completion come about.
        // With a duration of 0.5, a time of 15.2 and 40 rounds left, 30 - 16 = 14 are skipped,
        // which leaves 8.2 seconds and 26 rounds.
        if (m_timesLeft >= 0) skipped = std::min(skipped, m_timesLeft - 1.0);
        if (skipped > 0) {
            m_time = static_cast<float>(std::max(0.0, m_time - skipped * m_duration));
            if (m_timesLeft >= 0) m_timesLeft -= static_cast<int>(skipped);
        }
    }
    for (bool first = true; RunSteps() && m_time >= m_duration && (first || m_duration > 0); first = false) {
        // A count of 0 plays once, like 1.
        if (m_timesLeft >= 0 && --m_timesLeft <= 0) {
            Stop(false, true);
            return;
        }
        m_time = m_duration > 0 ? m_time - m_duration : 0;
        Rewind();
    }
}

bool Transition::RunSteps() {
    const unsigned run = m_run;
    for (size_t position = 0; position < m_steps.size() && run == m_run; ++position) {
        const size_t index = StepAt(position);
        const Step& step = m_steps[index];
        // Mirrored in reverse: of 3 seconds, a step at 0.5 lasting 1 starts at 1.5.
        const float start = m_reversed ? m_duration - (step.time + step.duration) : step.time;
        if (m_progress[index] == Progress::Done || m_time < start) continue;
        // The minimum keeps rounding from leaving a mirrored step unfinished when the round ends.
        // A step of no duration ends here at once, so the division below never sees zero.
        const bool ends = m_time >= std::min(start + step.duration, m_duration);
        // Marked before any hook runs, since a hook that restarts the transition resets these
        // marks.
        const bool begins =
            std::exchange(m_progress[index], ends ? Progress::Done : Progress::Running) == Progress::Waiting;
        Apply(step, ends ? 1 : (m_time - start) / step.duration);
        if (begins) Begin(step);
        if (ends && run == m_run) CallHook(m_reversed ? step.label : step.endLabel);
    }
    return run == m_run;
}

void Transition::Apply(const Step& step, float progress) const {
    const auto target = step.target.lock();
    if (!target) return;
    // Turned round before easing, so a reverse play at 0.25 shows what a forward one shows at
    // 0.75.
    progress = m_reversed ? 1 - progress : progress;
    for (size_t i = 0; i < step.to.size(); ++i) {
        const auto& [key, to] = step.to[i];
        const Value& from = step.from[i].second;
        if (progress > 0 && progress < 1)
            target->SetProperty(key, Blend(from, to, Eased(step.ease, progress)));
        else
            target->SetProperty(key, progress <= 0 ? from : to);
    }
}

void Transition::Begin(const Step& step) {
    if (const auto target = std::dynamic_pointer_cast<Component>(step.target.lock()); target && !step.play.empty()) {
        // An inner transition that is already playing is left to go on.
        if (const auto inner = target->GetTransition(step.play); inner && !inner->Playing())
            inner->Start({}, 1, 0, m_reversed);
    }
    if (!step.sound.empty()) UIConfig::PlaySound(step.sound);
    CallHook(m_reversed ? step.endLabel : step.label);
}

void Transition::SetHook(const std::string& label, Callback hook) {
    const auto hasLabel = [&](const Step& step) { return step.label == label || step.endLabel == label; };
    if (label.empty() || std::ranges::none_of(m_steps, hasLabel))
        throw std::invalid_argument(fmt::format("Transition \"{}\" has no label \"{}\"", m_name, label));
    m_hooks[label] = std::move(hook);
}

void Transition::CallHook(const std::string& label) {
    // Runs a copy, since the hook may replace or clear itself.
    if (const auto hook = m_hooks.find(label); hook != m_hooks.end()) Log::Guard(Callback(hook->second));
}

void Transition::OnStageChanged(bool isOnStage) {
    if (autoPlayTimes != 0 && isOnStage)
        Play({}, autoPlayTimes);
    else if (autoPlayTimes != 0)
        Stop();
}

void Transition::Dispose() {
    // Values stay where they are; m_disposed then turns later starts away.
    Stop(false);
    ClearHooks();
    m_disposed = true;
}

}  // namespace Engine::Gui
