#pragma once

#include <functional>

/// The frame's clocks, in seconds. All but `Real` stand still during a frame and belong to the main thread.
namespace Engine::Time {

inline constexpr float kFixedStep = 0.02f;
/// A longer frame counts as this long in game time, so that a hitch doesn't make the world jump.
inline constexpr float kLongestStep = 1.0f / 3;

/// Scaled time at the start of this frame.
float Now();
double PreciseNow();
float Unscaled();
double PreciseUnscaled();
float SinceSceneLoad();

/// The scaled length of the last frame; `kFixedStep` inside a fixed step.
float Delta();
float UnscaledDelta();
/// `Delta`, averaged over the last few frames.
float SmoothDelta();

/// 0 holds game time, and with it timers, tweens and waits for seconds. Negative values are refused.
float Scale();
void SetScale(float scale);

/// 1 during the first frame.
int FrameCount();
/// Frames a second that the loop is paced to; zero or less means unpaced.
int TargetFrameRate();
void SetTargetFrameRate(int rate);

/// Running time since start-up, read afresh at each call. Any thread may ask.
double Real();
/// Replaces the source of `Real`, as a run at a fixed step does with `PreciseUnscaled`; an empty one restores it.
void SetRealClock(std::function<double()> clock);
/// Seconds on the machine's monotonic clock, which neither the time scale, a fixed step nor the device's date moves:
/// the clock of whatever keeps time with the world outside, such as a peer that has gone quiet. Any thread may ask.
double Steady();
/// Replaces the source of `Steady`; an empty one restores it.
void SetSteadyClock(std::function<double()> clock);

// For the frame loop.
void BeginFrame(double unscaledDelta);
/// True while a fixed step is owed; until it answers false `Delta` is the fixed step.
bool NextFixedStep();
void MarkSceneLoad();
/// Back to frame 0 at time 0 and scale 1.
void Reset();

}  // namespace Engine::Time
