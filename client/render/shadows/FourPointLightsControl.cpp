/*
 * Drives the listed lights from curves that share one clock, then publishes two arrays in which
 * index n belongs to light n. Range and intensity are written to the light itself and read back
 * for publishing, while the position offset goes only into the array. Curves are matched to lights
 * by index, and each curve list may be shorter than the light list.
 */
#include "client/render/shadows/FourPointLightsControl.h"

#include "engine/base/Time.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

namespace {
const ComponentClass<FourPointLightsControl> kRegistered;
}

void FourPointLightsControl::Reflect(Fields& fields) {
    fields("pointLights", pointLights);
    fields("animationCurvesPos", animationCurvesPos);
    fields("PosOffestStr", PosOffestStr);
    fields("animationCurvesRange", animationCurvesRange);
    fields("RangeStr", RangeStr);
    fields("animationCurvesStr", animationCurvesStr);
    fields("LightStr", LightStr);
}

void FourPointLightsControl::OnUpdate() {
    if (pointLights.empty()) return;
    const size_t count = pointLights.size();
    Shader::Globals().SetInt("_MPointLightPosCount", static_cast<int>(count));
    // Cleared on every update, so a light that is gone leaves zeros in its slot and the later
    // lights keep their indexes.
    pointLightPos.assign(count, Vector4(0));
    pointLightColor.assign(count, Vector4(0));
    // In double, each curve read within its own turn: a float of a week's game time steps by 60 ms.
    const double time = Time::PreciseNow();
    const auto at = [time](const Curve& curve) { return curve.Evaluate(curve.Fold(time)); };
    for (size_t index = 0; index < count; ++index) {
        const Handle<Light>& light = pointLights[index];
        if (!light) continue;
        // A light without a curve of its own publishes where it stands.
        pos = light->GetTransform().Position();
        if (index < animationCurvesPos.size()) {
            // One curve value serves x and z, so the offset is diagonal: 0.5 with a strength of 2
            // adds 1 to both.
            const float offset = at(animationCurvesPos[index]) * PosOffestStr;
            pos += Vector3(offset, 0, offset);
        }
        if (index < animationCurvesRange.size()) light->SetRange(at(animationCurvesRange[index]) * RangeStr);
        if (index < animationCurvesStr.size()) light->SetIntensity(at(animationCurvesStr[index]) * LightStr);
        // Read after SetRange, so w holds this frame's range.
        pointLightPos[index] = Vector4(pos, light->Range());
        const Color& color = light->GetColor();
        pointLightColor[index] = {color.r, color.g, color.b, light->Intensity()};
    }
    Shader::Globals().SetVectorArray("_MPointLightPos", pointLightPos);
    Shader::Globals().SetVectorArray("_MPointLightColor", pointLightColor);
}

}  // namespace GameFramework
