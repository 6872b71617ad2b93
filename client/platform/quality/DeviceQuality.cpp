#include "client/platform/quality/DeviceQuality.h"

#include <array>

#include "client/render/shadows/DynamicShadow.h"
#include "client/render/shadows/EnvironmentLight.h"
#include "engine/base/Log.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Shader.h"

namespace GameFramework {

using namespace Engine;

namespace {

struct Level {
    const char* name;
    ShadowQuality shadows;
    int shadowResolution;
    float shadowDistance;  ///< From the camera; the upper levels reach as far as the city's view of its town.
    int maximumLod;
    /// The cameras keep the picture of their still draws: the lowest level spares the frames of a still view the
    /// most of their work, for a picture's colour and depth more memory.
    bool keepsStillPictures;
};

constexpr std::array<Level, 4> kLevels = {{
    {"Low", ShadowQuality::Off, 512, 50, 300, true},
    {"Middle", ShadowQuality::HardOnly, 1024, 50, 1000, false},
    {"High", ShadowQuality::All, 1024, 250, 1000, false},
    {"Perfect", ShadowQuality::All, 2048, 250, 1000, false},
}};

const Level& LevelOf(QualityEnum quality) {
    return kLevels.at(static_cast<size_t>(quality));
}

/// Low has no keyword of its own: shaders tell it from Middle by their LOD.
void SetKeywords(QualityEnum quality) {
    Keywords& keywords = Shader::GlobalKeywords();
    keywords.Set("High", quality >= QualityEnum::High);
    keywords.Set("Middle", quality < QualityEnum::High);
    keywords.Set("Normal", quality == QualityEnum::Perfect);
    keywords.Set("NoNormal", quality != QualityEnum::Perfect);
}

}  // namespace

std::string ToString(QualityEnum quality) {
    if (IsLevel(quality)) return LevelOf(quality).name;
    return quality == QualityEnum::None ? "None" : std::to_string(static_cast<int>(quality));
}

DeviceQuality::DeviceQuality() {
    EnvironmentLight::InitDefaultGlobalVariables();
    DynamicShadow::InitDefaultGlobalVariables();
}

void DeviceQuality::ChangeQuality(QualityEnum quality) {
    m_currentQuality = quality;
    const unsigned change = ++m_changes;
    if (!IsLevel(quality)) return;

    const Level& level = LevelOf(quality);
    Lighting& lighting = Lighting::Current();
    lighting.shadows = level.shadows;
    lighting.shadowResolution = level.shadowResolution;
    lighting.shadowDistance = level.shadowDistance;
    Graphics::SetKeepsStillPictures(level.keepsStillPictures);
    DynamicShadow::SetShadowQuality(static_cast<int>(level.shadows));
    // High starts without the engine's shadows; the scenes that want them call ChangeShadowShow.
    if (quality == QualityEnum::High) lighting.shadows = ShadowQuality::Off;
    SetKeywords(quality);

    for (const Listener& listener : m_changeQualityAction.Handlers()) {
        // The scripts, told by a listener, may ask for another level, which every listener has heard of by now.
        if (m_changes != change) return;
        // One that fails is told of, and the level is still told to the rest and applied to its end.
        Engine::Log::Guard([&] { listener(quality); });
    }
    if (m_changes != change) return;
    Shader::SetGlobalMaximumLod(level.maximumLod);
    // The old level's shader variants would otherwise all stay compiled beside the new one's; those that drew last
    // stay, bounded, so that switching back compiles nothing.
    Shader::SetAsideVariantsUnusedByNextFrame();
}

void DeviceQuality::ChangeShadowShow(bool show) {
    if (!show) {
        Lighting::Current().shadows = ShadowQuality::Off;
    } else if (IsLevel(m_currentQuality)) {
        Lighting::Current().shadows = LevelOf(m_currentQuality).shadows;
    }
}

void DeviceQuality::SetAntiAliasing(int /*samples*/) {
    if (!std::exchange(Instance().m_isSetAntiAliasing, true)) Lighting::Current().antiAliasing = 1;
}

}  // namespace GameFramework
