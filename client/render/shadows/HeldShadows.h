#pragma once

#include <optional>
#include <utility>

#include "client/platform/quality/DeviceQuality.h"
#include "engine/graphics/Lighting.h"

namespace GameFramework {

/// The engine's shadow settings as a display found them, before it sets its own (a short reach, the show's
/// resolution). The display gives them back when it goes, so the place behind it casts as it did. Holds one copy:
/// a second Hold before the Release keeps the first, which is the one worth giving back. A quality change meanwhile
/// has set the shadows for the new level, and then nothing is given back, unless the display takes the new level's
/// as the ones to give back (`Retake`).
class HeldShadows {
public:
    /// What comes back. A scene that is left switches the shadows off and the place shown next switches them on for
    /// itself, so it gives back only their reach and resolution; a display inside another place gives back all.
    enum class Restore : bool { Reach, All };

    void Hold() {
        if (m_held) return;
        const Engine::Lighting& lighting = Engine::Lighting::Current();
        m_held = Settings{DeviceQuality::Instance().GetCurrentQuality(), lighting.shadows, lighting.shadowResolution,
                          lighting.shadowDistance};
    }

    bool Held() const { return m_held.has_value(); }

    /// While held, the settings that a new level has just set become the ones given back.
    void Retake() {
        if (m_held) m_held.reset(), Hold();
    }

    void Release(Restore what) {
        if (!m_held) return;
        const Settings held = *std::exchange(m_held, std::nullopt);
        if (held.quality != DeviceQuality::Instance().GetCurrentQuality()) return;
        Engine::Lighting& lighting = Engine::Lighting::Current();
        if (what == Restore::All) lighting.shadows = held.shadows;
        lighting.shadowResolution = held.resolution;
        lighting.shadowDistance = held.distance;
    }

private:
    struct Settings {
        QualityEnum quality;
        Engine::ShadowQuality shadows;
        int resolution;
        float distance;
    };
    std::optional<Settings> m_held;
};

}  // namespace GameFramework
