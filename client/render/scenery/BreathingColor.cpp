/*
 * Pulses a material's colour and colour intensity by blending from source to target with the
 * absolute sine of a growing phase. Bind picks the material and records its values, Play starts
 * the phase at zero, and Update advances it and writes the blend. Both properties share that one
 * phase, so they peak together. Reset needs the material, so it has to run before Unbind drops it.
 */
#include "client/render/scenery/BreathingColor.h"

#include <cmath>

#include "client/framework/boot/Debug.h"
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

const PropertyId kColor(BreathingColor::COLOR_PROP_NAME);
const PropertyId kColorIntensity(BreathingColor::COLOR_INTENSITY_PROP_NAME);

}  // namespace

void BreathingColor::Bind(Handle<SceneObject> target) {
    m_GOTarget = target;
    m_Mat = nullptr;
    if (!target) return;
    const Handle<Renderer> renderer = target->GetComponentInChildren<Renderer>();
    if (renderer) m_Mat = renderer->OwnMaterial();
    if (!m_Mat) return;
    // The flag is set inside the condition, so that later writes skip a property the material
    // lacks. The value is kept twice: scripts may move the source, while Reset still restores the
    // initial one.
    if ((m_HasColorProp = m_Mat->HasProperty(kColor))) m_InitColor = m_SourceColor = m_Mat->GetColor(kColor);
    if ((m_HasColorIntensityProp = m_Mat->HasProperty(kColorIntensity))) {
        m_InitColorIntensity = m_SourceColorIntensity = m_Mat->GetFloat(kColorIntensity);
    }
}

void BreathingColor::Unbind() {
    m_GOTarget = nullptr;
    m_Mat = nullptr;
}

void BreathingColor::Reset() {
    m_IsPlaying = false;
    if (!m_Mat) return;
    if (m_HasColorProp) m_Mat->SetColor(kColor, m_InitColor);
    if (m_HasColorIntensityProp) m_Mat->SetFloat(kColorIntensity, m_InitColorIntensity);
}

void BreathingColor::Play() {
    if (m_IsPlaying) return;
    m_IsPlaying = true;
    m_CurrDeltaT = 0;
}

void BreathingColor::SetSpeed(float speed) {
    if (!std::isfinite(speed)) {
        return Debug::LogWarningFormat("BreathingColor.Speed: {0} is no speed; it stays {1}", speed, m_Speed);
    }
    m_Speed = speed;
}

void BreathingColor::Update() {
    if (!m_IsPlaying) return;
    // Kept within one swing, a half turn: grown for days, the phase would step by more than a frame's advance.
    m_CurrDeltaT = Math::Repeat(m_CurrDeltaT + Time::Delta() * m_Speed, Math::kPi);
    // The absolute sine repeats every pi, so the wrap above causes no jump: phase 0 gives 0
    // (source), pi / 2 gives 1 (target), and close to pi it is almost 0 again.
    const float t = std::abs(std::sin(m_CurrDeltaT));
    // Unbound or cleared, there is no material to write to.
    if (!m_Mat) return;
    if (m_HasColorProp) {
        m_CurrColor = m_SourceColor + (m_TargetColor - m_SourceColor) * t;
        m_Mat->SetColor(kColor, m_CurrColor);
    }
    if (m_HasColorIntensityProp) {
        m_CurrColorIntensity = m_SourceColorIntensity + (m_TargetColorIntensity - m_SourceColorIntensity) * t;
        m_Mat->SetFloat(kColorIntensity, m_CurrColorIntensity);
    }
}

}  // namespace GameFramework
