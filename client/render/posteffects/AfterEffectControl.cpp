/*
 * Grades the camera's picture with a full-screen material that takes its parameters from the
 * global shader properties. A setter sends a changed value there and keeps it in its field, while
 * enabling sends the fields whether changed or not. Around each render, `OnPreRender` and
 * `OnRenderImage` shrink and restore the camera's scale as a pair, and the latter then draws the
 * picture through the material or copies it plainly. A return to the login disables the effect and
 * puts back the fields as they were at creation.
 */
#include "client/render/posteffects/AfterEffectControl.h"

#include <utility>

#include "client/framework/events/EventDispatch.h"
#include "engine/base/Math.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<AfterEffectControl> kRegistered;

const PropertyId kGradualColor("_GradualColor"), kGradualStart("_fGradualStart"), kGradualEnd("_fGradualEnd"),
    kGradualExp("_fGradualExp"), kColorAdjust("_vColorAdjustParam"), kVignetteIntensity("_VignetteIntensity"),
    kVignetteOffest("_VignetteOffest"), kVignetteColor("_VignetteColor"), kGrayLerp("_GrayLerp"),
    kTemperature("_Temperature"), kTint("_Tint");

Vector4 Pair(const Vector2& value) {
    return {value.x, value.y, 0, 0};
}

bool Near(const Vector4& a, const Vector4& b) {
    // Every component must differ by less than 0.00001. Not a number fails the test, and so counts
    // as a change.
    return glm::all(glm::lessThan(glm::abs(a - b), Vector4(1e-5f)));
}

// Sends and stores a value only if it differs from the field: floats are compared exactly, the
// other types with a tolerance. A value within the tolerance leaves the field alone, so small
// steps add up against the last one sent. From 0, steps of 0.000004 are skipped twice, and the
// third, at 0.000012, goes out.
template <class T, class Push>
void Change(T& field, const T& value, Push push) {
    if constexpr (std::is_same_v<T, float>) {
        if (field == value) return;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        if (Near(Pair(field), Pair(value))) return;
    } else if constexpr (std::is_same_v<T, Color>) {
        if (field.Near(value)) return;
    } else {
        if (Near(field, value)) return;
    }
    push(value);
    field = value;
}

}  // namespace

void AfterEffectControl::Reflect(Fields& fields) {
    fields("gradualColor", gradualColor);
    fields("fGradualStart", fGradualStart);
    fields("fGradualEnd", fGradualEnd);
    fields("fGradualExp", fGradualExp);
    fields("vColorAdjustParam", vColorAdjustParam);
    fields("vignetteIntensity", vignetteIntensity);
    fields("vignetteOffest", vignetteOffest);
    fields("vignetteColor", vignetteColor);
    fields("grayLerp", grayLerp);
    fields("enableWhiteBalance", enableWhiteBalance);
    fields("Temperature", temperature);
    fields("Tint", tint);
    fields("afterEffectShader", afterEffectShader);
}

void AfterEffectControl::OnCreate() {
    // Copied before `OnReturnLogin` can be called, as that puts these values back.
    m_made = Current();
    EventDispatch::Instance().AddEvent(EventConst::RETURN_LOGIN, this, &AfterEffectControl::OnReturnLogin);
}

void AfterEffectControl::OnReturnLogin() {
    SetEnabled(false);
    // Only the fields: the next enable pushes every one of them.
    if (m_made) Current() = *m_made;
}

void AfterEffectControl::SetGradualColor(const Color& value) {
    Change(gradualColor, value, [](const Color& v) { Shader::Globals().SetColor(kGradualColor, v); });
}

void AfterEffectControl::Set_fGradualStart(float value) {
    Change(fGradualStart, value, [](float v) { Shader::Globals().SetFloat(kGradualStart, v); });
}

void AfterEffectControl::Set_fGradualEnd(float value) {
    Change(fGradualEnd, value, [](float v) { Shader::Globals().SetFloat(kGradualEnd, v); });
}

void AfterEffectControl::Set_fGradualExp(float value) {
    Change(fGradualExp, value, [](float v) { Shader::Globals().SetFloat(kGradualExp, v); });
}

void AfterEffectControl::Set_vColorAdjustParam(const Vector4& value) {
    Change(vColorAdjustParam, value, [](const Vector4& v) { Shader::Globals().SetVector(kColorAdjust, v); });
}

void AfterEffectControl::SetVignetteIntensity(const Vector2& value) {
    Change(vignetteIntensity, value,
           [](const Vector2& v) { Shader::Globals().SetVector(kVignetteIntensity, Pair(v)); });
}

void AfterEffectControl::SetVignetteOffest(const Vector2& value) {
    Change(vignetteOffest, value, [](const Vector2& v) { Shader::Globals().SetVector(kVignetteOffest, Pair(v)); });
}

void AfterEffectControl::SetVignetteColor(const Color& value) {
    Change(vignetteColor, value, [](const Color& v) { Shader::Globals().SetColor(kVignetteColor, v); });
}

void AfterEffectControl::SetTemperature(float value) {
    Change(temperature, value, [](float v) { Shader::Globals().SetFloat(kTemperature, v); });
}

void AfterEffectControl::SetTint(float value) {
    Change(tint, value, [](float v) { Shader::Globals().SetFloat(kTint, v); });
}

Handle<Camera> AfterEffectControl::camera() {
    // Looked up at first use, and again whenever the handle has become empty.
    if (!m_camera) m_camera = GetComponent<Camera>();
    return m_camera;
}

void AfterEffectControl::OnEnable() {
    MaterialOnce(afterEffectMaterial, afterEffectShader, "ImageEffect/AfterEffect");
    PropertyBlock& globals = Shader::Globals();
    // Sent directly and not through `Change`, which would find each field equal to itself and send
    // nothing. The globals are shared, so they may hold other values by now.
    globals.SetColor(kGradualColor, gradualColor);
    globals.SetFloat(kGradualStart, fGradualStart);
    globals.SetFloat(kGradualEnd, fGradualEnd);
    globals.SetFloat(kGradualExp, fGradualExp);
    globals.SetVector(kColorAdjust, vColorAdjustParam);
    globals.SetVector(kVignetteIntensity, Pair(vignetteIntensity));
    globals.SetVector(kVignetteOffest, Pair(vignetteOffest));
    globals.SetColor(kVignetteColor, vignetteColor);
    // With white balance off the shader gets 0 for both, while the fields keep their values for a
    // later enable.
    globals.SetFloat(kTemperature, enableWhiteBalance ? temperature : 0);
    globals.SetFloat(kTint, enableWhiteBalance ? tint : 0);
}

void AfterEffectControl::OnUpdate() {
    // Sent at every update, so a plain write to the field is enough to change it.
    Shader::Globals().SetFloat(kGrayLerp, grayLerp);
}

void AfterEffectControl::OnPreRender() {
    // Cleared before each render, so that a mark which `OnRenderImage` didn't use up can't keep
    // the next picture from being graded.
    m_gradedBefore = false;
    if (const Handle<Camera> own = camera()) m_scale.Shrink(*own);
}

bool AfterEffectControl::Runs() const {
    // The order matters: the material and its shader are each tested before they are followed.
    return afterEffectMaterial && afterEffectMaterial->GetShader() && afterEffectMaterial->GetShader()->IsSupported() &&
           SupportsImageEffects();
}

void AfterEffectControl::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                                       const std::shared_ptr<RenderTexture>& destination) {
    // Comes before the early return, so the scale is restored even when nothing is graded.
    if (const Handle<Camera> own = camera()) m_scale.Restore(*own, source);
    // A picture already graded is copied as it is, since a second pass would apply the colours
    // twice. Reading the mark also clears it.
    if (!Runs() || std::exchange(m_gradedBefore, false)) return Graphics::Blit(source, destination);
    Graphics::Blit(source, destination, *afterEffectMaterial);
}

bool AfterEffectControl::MayBeDrawnByTheEffectBefore() const {
    // Asks the same as `InPlaceMaterial`, and also that the component is active and enabled.
    return IsActiveAndEnabled() && Runs() && !m_scale.Applies();
}

const Material* AfterEffectControl::InPlaceMaterial() {
    // Null tells the caller that there is nothing to draw in place, either because the effect
    // can't run or because the scale applies.
    return Runs() && !m_scale.Applies() ? afterEffectMaterial.get() : nullptr;
}

}  // namespace GameFramework
