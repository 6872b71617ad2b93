/*
 * Sends the scale to the timer manager again on every update, so an animated value takes effect as
 * it changes, and resets the module's scale on disabling. Where the manager is absent or throws,
 * the engine's global time scale is set instead.
 */
#include "client/scenes/battle/TimeScaleUtility.h"

#include <cmath>
#include <utility>

#include "client/framework/boot/Debug.h"
#include "engine/base/Time.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

const Engine::ComponentClass<TimeScaleUtility> kRegistered;

void TimeScaleUtility::Reflect(Engine::Fields& fields) {
    fields("module", module, "OutCity=1 InCity=2 ShowCharacter=3 Battle=4");
    fields("scale", scale);
}

void TimeScaleUtility::OnUpdate() {
    if (std::isnan(scale)) {
        // One warning covers an unbroken run of updates without a number; the next number clears
        // the flag.
        if (!std::exchange(m_warnedOfNoNumber, true)) {
            Debug::LogWarning("TimeScaleUtility: a scale that is no number leaves the time scale as it was");
        }
        return;
    }
    m_warnedOfNoNumber = false;
    if (scale <= 0) scale = kSlowest;
    try {
        const Engine::Handle<TimerManager> timers = TimerManager::Instance();
        // Thrown so that a missing manager takes the same fallback as a failing one.
        if (!timers) throw std::runtime_error("no timer manager");
        timers->SetScale(module, scale);
    } catch (const std::exception&) {
        Engine::Time::SetScale(scale);
    }
}

void TimeScaleUtility::OnDisable() {
    try {
        const Engine::Handle<TimerManager> timers = TimerManager::Instance();
        if (!timers) throw std::runtime_error("no timer manager");
        timers->ResetTimeScale(module);
    } catch (const std::exception&) {
        Engine::Time::SetScale(1);
    }
}

}  // namespace GameFramework
