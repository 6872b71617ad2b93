#include "client/render/shadows/HeldShadows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/platform/quality/DeviceQuality.h"

namespace GameFramework {

ShadowSettings HeldShadows::InForce() {
    const Engine::Lighting& lighting = Engine::Lighting::Current();
    return {DeviceQuality::Instance().GetCurrentQuality(), lighting.shadows, lighting.shadowResolution,
            lighting.shadowDistance};
}

void HeldShadows::HearLevels() {
    // One listener for every hold, so that they hear of a level in the order they took the shadows, whatever the order
    // in which they first held. The quality service may be made anew (a new client in the same process).
    static Engine::Lifetime::Watcher heard;
    if (!heard.expired()) return;
    DeviceQuality& quality = DeviceQuality::Instance();
    quality.RegisterAction(&HeldShadows::OnLevelChosen);
    heard = quality.Watch();
}

void HeldShadows::Hold(LevelChange onLevel) {
    HearLevels();
    if (Take(InForce())) m_onLevel = std::move(onLevel);
}

void HeldShadows::Retake() {
    if (ShadowSettings* kept = Kept()) *kept = InForce();
}

void HeldShadows::Release(Restore what) {
    const std::optional<ShadowSettings> kept = LetGo();
    m_onLevel = {};
    if (!kept || kept->quality != DeviceQuality::Instance().GetCurrentQuality()) return;
    Engine::Lighting& lighting = Engine::Lighting::Current();
    if (what == Restore::All) lighting.shadows = kept->shadows;
    lighting.shadowResolution = kept->resolution;
    lighting.shadowDistance = kept->distance;
}

void HeldShadows::OnLevelChosen(QualityEnum /*quality*/) {
    // A holder that sets its own again may let go of its hold, or of another's.
    for (Chain* hold : Holders()) {
        const std::vector<Chain*> still = Holders();
        if (std::ranges::find(still, hold) == still.end()) continue;
        *hold->Kept() = InForce();
        // A copy: the call may end the hold.
        const LevelChange onLevel = static_cast<HeldShadows*>(hold)->m_onLevel;
        onLevel();
    }
}

}  // namespace GameFramework
