/*
 * Settles who controls the main camera's two effects. Scenes and quality ask through
 * SetMainCityPostEffects and HoldsAfterEffect, the scripts through
 * SetMainCameraPostEffectsAndAfterEffect. While the scripts hold the effects off, the other
 * requests only change the remembered flags, and the scripts' next true applies them.
 * m_postEffectActive records what the city last asked for, which during a hold can differ from
 * whether the effect is enabled.
 */
#include "client/render/posteffects/EffectSwitch.h"

#include <algorithm>
#include <cmath>

#include "client/camera/CameraController.h"
#include "client/data/records/CityRecords.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/events/EventDispatch.h"
#include "client/maincity/MainCityMgr.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/AfterEffectControl.h"
#include "client/render/posteffects/RenderScale.h"
#include "client/render/posteffects/RzPostEffects.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;
using ImageEffects::RzPostEffects;

namespace {

const ComponentClass<EffectSwitch> kRegistered;

Handle<EffectSwitch>& Current() {
    static Handle<EffectSwitch> instance;
    return instance;
}

void CopyCityBloom(RzPostEffects& effects) {
    const auto city = MainCityMgr::Instance();
    if (!city || !city->SceneSettings() || !city->SceneSettings()->imageeffectsData) return;
    const Data::scene_imageeffects_parameter& data = *city->SceneSettings()->imageeffectsData;
    // The composite adds the bloom times its intensity to every pixel: one number that is none, from a damaged record,
    // made every pixel none, and the whole city drew black.
    const float numbers[] = {data.bloomThreshold, data.bloomIntensity, data.bloomOffset, data.bloomColorR,
                             data.bloomColorG,    data.bloomColorB,    data.bloomColorA, data.overLayerIntensity};
    // All the numbers are checked before the first is copied, so a bad record can't leave a mix of
    // old and new settings: one infinite bloomOffset keeps the whole of the earlier bloom.
    if (!std::ranges::all_of(numbers, [](float number) { return std::isfinite(number); }))
        return Debug::LogError("The city's settings record gives its bloom a number that is none; the bloom stays");
    effects.m_BloomThreshold = data.bloomThreshold;
    effects.m_BloomIntensity = data.bloomIntensity;
    effects.m_BloomOffset = data.bloomOffset;
    effects.m_BloomColor = Color(data.bloomColorR, data.bloomColorG, data.bloomColorB, data.bloomColorA);
    effects.m_EnableBloom = true;
    effects.m_EnableOverLayer = data.enableOverLayer;
    effects.overLayerIntensity = data.overLayerIntensity;
}

}  // namespace

Handle<EffectSwitch> EffectSwitch::Instance() {
    return Current();
}

void EffectSwitch::OnCreate() {
    Current() = Handle<EffectSwitch>(this);
    EventDispatch::Instance().AddEvent(EventConst::RETURN_LOGIN, this, &EffectSwitch::OnReturnLogin);
}

void EffectSwitch::SetMainCityPostEffects(bool active) {
    const bool want = active && DeviceQuality::Instance().GetCurrentQuality() == QualityEnum::Perfect;
    // The comparison is with the wanted state after the quality check: a true at High counts as
    // false, and does nothing if the effect was already unwanted. A repeated true doesn't copy the
    // bloom again.
    if (want == m_postEffectActive) return;
    const Handle<Camera> camera = CameraController::Instance().mainCamera();
    const Handle<RzPostEffects> effects = camera ? camera->GetComponent<RzPostEffects>() : Handle<RzPostEffects>();
    if (!effects) return;
    // Recorded only once the effect is found. Set earlier, it would make a later call with the
    // same wish return above without switching anything.
    m_postEffectActive = want;
    // While the scripts hold the effects off, what the city asks for waits for their on.
    if (m_held)
        m_imageeffectsActive = want;
    else
        effects->SetEnabled(want);
    // Copied during a hold too, so the city's values are already in place when the scripts let the
    // effect back on.
    if (want && InMainCity()) CopyCityBloom(*effects);
}

void EffectSwitch::SetMainCameraPostEffectsAndAfterEffect(bool active) {
    const Handle<Camera> camera = CameraController::Instance().mainCamera();
    if (!camera) return;
    const Handle<RzPostEffects> effects = camera->GetComponent<RzPostEffects>();
    const Handle<AfterEffectControl> after = camera->GetComponent<AfterEffectControl>();
    if (!effects || !after) return;
    if (!active) {
        m_initActive = m_held = true;
        // Both states are read before the effects are disabled, or the hold would remember its own
        // switching off.
        m_imageeffectsActive = effects->Enabled();
        m_afterEffectActive = after->Enabled();
        effects->SetEnabled(false);
        after->SetEnabled(false);
        return;
    }
    // Without an earlier false the remembered flags describe nothing, and by default they would
    // switch both effects off.
    if (!m_initActive) return;
    m_held = false;
    effects->SetEnabled(m_imageeffectsActive);
    after->SetEnabled(m_afterEffectActive);
}

bool EffectSwitch::HoldsAfterEffect(bool enabled) {
    // Replaces what the scripts' false remembered: if the grading was on then and the city passes
    // false during the hold, the scripts' true leaves it off.
    if (m_held) m_afterEffectActive = enabled;
    return m_held;
}

}  // namespace GameFramework
