/*
 * Animates material properties by the game clock. A land type change reaches BrightnessSprite,
 * which picks a colour and passes it to the TextureLerpColor beside it, and that one's update then
 * walks the material there. RainController works alone, sampling its curves by the time since it
 * was last started or enabled.
 */
#include "client/render/weather/TextureLerpColor.h"

#include <algorithm>
#include <cmath>

#include "client/render/weather/WorldLand.h"
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework::Werther {

using namespace Engine;

static const ComponentClass<TextureLerpColor> kLerp;
static const ComponentClass<BrightnessSprite> kSprite;
static const ComponentClass<RainController> kRain;

namespace {

const PropertyId kColor("_Color");

}  // namespace

void TextureLerpColor::Reflect(Fields& fields) {
    fields("m_texMaterial", m_texMaterial);
    fields("duration", duration);
}

void TextureLerpColor::OnCreate() {
    if (!m_texMaterial) {
        if (const Handle<Renderer> renderer = GetComponent<Renderer>()) m_texMaterial = renderer->OwnMaterial();
    }
    // Starting with both colours equal to the material's keeps OnUpdate idle until the first
    // ChangeColor. A call made before this would be overwritten.
    if (m_texMaterial) m_currentColor = m_targetColor = m_texMaterial->GetColor(kColor);
}

void TextureLerpColor::ChangeColor(const Color& color) {
    m_targetColor = color;
    // The fade leaves from the colour shown now, so a change in the middle of a fade doesn't jump.
    oldColor = m_currentColor;
    begain_time = Time::PreciseNow();
}

void TextureLerpColor::OnUpdate() {
    if (m_currentColor.Near(m_targetColor)) return;
    // With a duration of 5, two seconds in gives t = 0.4. A duration of zero or less gives 1,
    // which reaches the target in one update.
    const float t = duration > 0 ? static_cast<float>(Time::PreciseNow() - begain_time) / duration : 1;
    m_currentColor = Math::Lerp(oldColor, m_targetColor, std::clamp(t, 0.0f, 1.0f));
    if (m_texMaterial) m_texMaterial->SetColor(kColor, m_currentColor);
}

void BrightnessSprite::Reflect(Fields& fields) {
    fields("m_color_grass", m_color_grass);
    fields("m_color_sand", m_color_sand);
}

void BrightnessSprite::OnStart() {
    WorldLand::WorldLandTypeChange().Add(this, &BrightnessSprite::OnLandChange);
    // The event tells only of later changes, so the current land type is applied by hand.
    ChangeLandType(static_cast<int>(WorldLand::CurrentLandType()));
}

void BrightnessSprite::ChangeLandType(int landTyep) {
    // Looked up again on each call until found, then kept.
    if (!m_textureLerpColor) m_textureLerpColor = GetComponent<TextureLerpColor>();
    if (!m_textureLerpColor) return;
    // Ice and sand look alike.
    m_textureLerpColor->ChangeColor(static_cast<LandType>(landTyep) == LandType::Grass ? m_color_grass : m_color_sand);
}

void RainController::Reflect(Fields& fields) {
    fields("rainCurve", rainCurve);
    fields("thunderCurve", thunderCurve);
    fields("lightingColor", lightingColor);
}

void RainController::OnStart() {
    if (const Handle<Renderer> renderer = GetComponent<Renderer>()) weatherMaterial = renderer->OwnMaterial();
    startTime = Time::PreciseNow();
}

void RainController::OnEnable() {
    startTime = Time::PreciseNow();
}

void RainController::OnUpdate() {
    if (!weatherMaterial) return;
    // Subtracted in double and only then narrowed, so the small difference keeps its precision
    // however late the game clock is.
    const auto t = static_cast<float>(Time::PreciseNow() - startTime);
    // A property without a curve is left as the material has it.
    if (rainCurve) weatherMaterial->SetFloat("_RainIntensity", rainCurve->Evaluate(t));
    if (thunderCurve) weatherMaterial->SetColor("_ThunderLighting", lightingColor * thunderCurve->Evaluate(t));
}

}  // namespace GameFramework::Werther
