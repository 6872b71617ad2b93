#pragma once

#include <map>

#include "engine/gui/EventDispatcher.h"
#include "engine/gui/Ticker.h"
#include "engine/motion/Ease.h"
#include "engine/scene/Value.h"

namespace Engine::Gui {

/// A named animation of a component's widgets: steps on one time line, in unscaled time.
class Transition : public Object {
public:
    struct Step {
        std::weak_ptr<Widget> target;
        /// Seconds. A step of no duration sets its values at once.
        float time = 0;
        float duration = 0;
        Ease ease = Ease::QuadOut;
        /// The same property keys, in the same order.
        Value::Record from;
        Value::Record to;
        /// A transition of the target to start, and an id for UIConfig::playSound.
        std::string play;
        std::string sound;
        /// Where hooks attach: the step's beginning and its end.
        std::string label;
        std::string endLabel;
    };

    /// The steps must be in order of time.
    Transition(std::string name, std::vector<Step> steps);

    const std::string& Name() const { return m_name; }
    float Duration() const { return m_duration; }
    bool Playing() const { return m_ticker.IsRunning(); }

    /// Starts afresh; a run that was going is dropped without its callback. A negative count repeats for ever.
    void Play(Callback onComplete = {}, int times = 1, float delay = 0);
    void PlayReverse(Callback onComplete = {}, int times = 1, float delay = 0);
    /// `toEnd` puts everything as it would be at the end, playing or not. Hooks are not called.
    void Stop(bool toEnd = true, bool callCompletion = false);

    /// Throws std::invalid_argument for a label that no step has.
    void SetHook(const std::string& label, Callback hook);
    void ClearHooks() { m_hooks.clear(); }

    bool paused = false;
    float timeScale = 1;
    /// Plays this many times whenever its component comes on stage, and stops when that leaves.
    int autoPlayTimes = 0;

    // For its component.
    void OnStageChanged(bool isOnStage);
    void Dispose();
    bool IsDestroyed() const override { return m_disposed; }

private:
    enum class Progress { Waiting, Running, Done };

    void Start(Callback onComplete, int times, float delay, bool reversed);
    void Rewind();
    void Advance(float seconds);
    /// False when a callback has stopped or restarted the run.
    bool RunSteps();
    void Apply(const Step& step, float progress) const;
    void Begin(const Step& step);
    void CallHook(const std::string& label);
    size_t StepAt(size_t position) const { return m_reversed ? m_steps.size() - 1 - position : position; }

    std::string m_name;
    std::vector<Step> m_steps;
    std::vector<Progress> m_progress;
    std::map<std::string, Callback> m_hooks;
    Callback m_onComplete;
    float m_duration = 0;
    float m_time = 0;
    int m_timesLeft = 0;
    unsigned m_run = 0;
    bool m_reversed = false;
    bool m_disposed = false;
    Ticker m_ticker{*this, Ticker::Phase::Animation, [this](float seconds) { Advance(seconds); }};
};

}  // namespace Engine::Gui
