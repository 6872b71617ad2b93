/*
 * Keeps game time for the frame loop and serves two clocks that can be replaced. BeginFrame moves
 * the values in `frame` forward once, and the getters hand them out until the next call;
 * NextFixedStep then pays out that time in fixed steps. Real and Steady bypass `frame`: they read
 * a clock under a mutex, which is why other threads may call them.
 */
#include "engine/base/Time.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

#include "engine/base/Log.h"

namespace Engine::Time {
namespace {

constexpr float kSmoothing = 0.2f;
constexpr float kGreatestScale = 100;

struct Frame {
    double now = 0;
    double sceneLoad = 0;
    double fixed = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float smoothDelta = 0;
    float scale = 1;
    int count = 0;
    int targetRate = -1;
    bool inFixedStep = false;
} frame;

/// Atomic because it may serve as the real clock.
std::atomic<double> unscaled;

// Guards both `realClock` and `steadyClock`.
std::mutex realClockMutex;
std::function<double()> realClock;
std::function<double()> steadyClock;
const auto kStart = std::chrono::steady_clock::now();

}  // namespace

float Now() {
    return static_cast<float>(frame.now);
}

double PreciseNow() {
    return frame.now;
}

float Unscaled() {
    return static_cast<float>(unscaled);
}

double PreciseUnscaled() {
    return unscaled;
}

float SinceSceneLoad() {
    return static_cast<float>(frame.now - frame.sceneLoad);
}

float Delta() {
    return frame.inFixedStep ? kFixedStep : frame.delta;
}

float UnscaledDelta() {
    return frame.unscaledDelta;
}

float SmoothDelta() {
    return frame.smoothDelta;
}

float Scale() {
    return frame.scale;
}

void SetScale(float scale) {
    // Written as a negation so that NaN, which fails every comparison, is refused as well. A scale
    // of 250 is stored as 100.
    if (!(scale >= 0)) return Log::Error("The time scale cannot be {}", scale);
    frame.scale = std::min(scale, kGreatestScale);
}

int FrameCount() {
    return frame.count;
}

int TargetFrameRate() {
    return frame.targetRate;
}

void SetTargetFrameRate(int rate) {
    frame.targetRate = rate;
}

namespace {

/// Seconds by the clock a test set, or else by the machine's since the start.
double Read(const std::function<double()>& clock) {
    // The clock runs with the lock held, and the mutex isn't recursive, so a replacement clock
    // must not call Real, Steady or their setters. PreciseUnscaled takes no lock and so can serve.
    const std::scoped_lock lock(realClockMutex);
    if (clock) return clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

void Replace(std::function<double()>& clock, std::function<double()> with) {
    const std::scoped_lock lock(realClockMutex);
    clock = std::move(with);
}

}  // namespace

double Real() {
    return Read(realClock);
}

void SetRealClock(std::function<double()> clock) {
    Replace(realClock, std::move(clock));
}

double Steady() {
    return Read(steadyClock);
}

void SetSteadyClock(std::function<double()> clock) {
    Replace(steadyClock, std::move(clock));
}

void BeginFrame(double unscaledDelta) {
    // The cap comes before the scale: a frame of 0.5 s at scale 2 adds 1/3 * 2, about 0.67 s, to
    // game time, while unscaled time gets the full 0.5 s.
    const double delta = std::min<double>(unscaledDelta, kLongestStep) * frame.scale;
    unscaled += unscaledDelta;
    frame.now += delta;
    frame.delta = static_cast<float>(delta);
    frame.unscaledDelta = static_cast<float>(unscaledDelta);
    // The first frame sets the average outright, so it doesn't climb from 0; this needs the count
    // from before the increment below. Later frames close a fifth of the gap: from 0.020, a delta
    // of 0.030 gives 0.022.
    frame.smoothDelta += (frame.delta - frame.smoothDelta) * (frame.count == 0 ? 1 : kSmoothing);
    ++frame.count;
}

bool NextFixedStep() {
    // Call it until it answers false, or Delta stays at the fixed step. With 0.05 s of game time
    // and none paid out, it answers true twice, then false, and the remaining 0.01 s counts
    // towards the next frame.
    frame.inFixedStep = frame.fixed + kFixedStep <= frame.now;
    if (frame.inFixedStep) frame.fixed += kFixedStep;
    return frame.inFixedStep;
}

void MarkSceneLoad() {
    frame.sceneLoad = frame.now;
}

void Reset() {
    // The target frame rate also returns to -1, but replaced clocks stay in place.
    frame = {};
    unscaled = 0;
}

}  // namespace Engine::Time
