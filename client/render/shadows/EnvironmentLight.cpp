/*
 * Translates one light into the vectors and keywords that shaders read, and loads the ambient
 * coefficients. UpdateMainLight is the per-frame path: exposure first, then either the reset for
 * an absent light or the full set of position, attenuation, direction and colour. Initial stands
 * apart and touches only the coefficients and their keyword. Since the results are globals, the
 * last call before a draw decides what it sees.
 */
#include "client/render/shadows/EnvironmentLight.h"

#include <cmath>

#include "engine/base/Math.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

namespace {

const PropertyId kExposureIBL("_ExposureIBL"), kLightPosition("_WLightPos"), kLightAtten("_WLightAtten"),
    kSpotDirection("_WSpotDirection"), kLightColor("_WLightColor"), kLightDirection("_WLightDir");
const std::array<PropertyId, 9> kCoefficientIds{"_SH0", "_SH1", "_SH2", "_SH3", "_SH4", "_SH5", "_SH6", "_SH7", "_SH8"};

const Vector4 kSpotDirectionNull{0, 0, 1, 0};
const Vector4 kSpotAttenNull{-1, 1, 0, 0};

}  // namespace

const EnvironmentLight::Coefficients EnvironmentLight::kDefaultCoefficients{
    Vector4(0.65f, 0.6f, 0.55f, 0),         Vector4(0.3f, 0.28f, 0.27f, 0),
    Vector4(-0.011f, 0.08f, 0.17f, 0),      Vector4(-0.038f, -0.041f, -0.046f, 0),
    Vector4(-0.036f, -0.041f, -0.043f, 0),  Vector4(-0.012f, 0.068f, 0.014f, 0),
    Vector4(0.019f, 0.014f, 0.01f, 0),      Vector4(0.014f, -0.012f, -0.033f, 0),
    Vector4(0.0047f, 0.00016f, -0.0057f, 0)};

void EnvironmentLight::InitDefaultGlobalVariables() {
    Shader::DisableKeyword(M_SPOT_LIGHT);
    Shader::DisableKeyword(M_POINT_LIGHT);
}

void EnvironmentLight::UpdateMainLight(const Light* light, const Vector4& exposure) const {
    PropertyBlock& globals = Shader::Globals();
    globals.SetVector(kExposureIBL, exposure);
    if (!light || !light->IsActiveAndEnabled()) {
        InitDefaultGlobalVariables();
        // Position, direction and attenuation are not reset here and keep the values of the last
        // active light.
        globals.SetVector(kLightColor, {0, 0, 0, 1});
        return;
    }

    // Points from the lit scene back to the light, hence the minus; w is 0 for a direction, while
    // a position further down gets w 1.
    const Vector4 toward(-light->GetTransform().Forward(), 0);
    if (light->GetType() == LightType::Directional) {
        globals.SetVector(kLightPosition, toward);
        globals.SetVector(kLightAtten, kSpotAttenNull);
        globals.SetVector(kSpotDirection, kSpotDirectionNull);
    } else {
        const float angle = light->SpotAngle() * Math::kDegreesToRadians;
        const float half = std::cos(angle * 0.5f), quarter = std::cos(angle * 0.25f);
        // A spot angle of 0 makes both cosines 1, so the test avoids a division by zero. At 60
        // degrees half is 0.866, quarter 0.966 and cone about 10.
        const float cone = quarter - half == 0 ? 1 : 1 / (quarter - half);
        const float range = light->Range();
        globals.SetVector(kLightPosition, Vector4(light->GetTransform().Position(), 1));
        globals.SetVector(kLightAtten, {half, cone, CalcQuadFac(range), range * range});
        globals.SetVector(kSpotDirection, toward);
    }
    globals.SetVector(kLightDirection, toward);
    // Both keywords are written on every call, so a change of light type also clears the old one.
    Shader::GlobalKeywords().Set(M_SPOT_LIGHT, light->GetType() == LightType::Spot);
    Shader::GlobalKeywords().Set(M_POINT_LIGHT, light->GetType() == LightType::Point);

    const Color color = light->GetColor() * light->Intensity();
    globals.SetVector(kLightColor, {color.r, color.g, color.b, light->Intensity()});
}

void EnvironmentLight::Initial(const std::optional<Coefficients>& coefficients) const {
    const Coefficients& table = coefficients ? *coefficients : kDefaultCoefficients;
    for (size_t index = 0; index < table.size(); ++index)
        Shader::Globals().SetVector(kCoefficientIds[index], table[index]);
    // The shaders' own test: the constant band alone.
    Shader::GlobalKeywords().Set(M_SH_AMBIENT, Vector3(table[0]) != Vector3(0.0f));
}

}  // namespace GameFramework
