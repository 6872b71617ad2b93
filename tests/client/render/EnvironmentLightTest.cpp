/*
 * Draws a quad whose shader outputs only the environment's ambient light for an upward normal, and
 * reads a pixel back after each frame, first with loaded coefficients and then with zero ones.
 */
#include <gtest/gtest.h>

#include "client/render/shadows/EnvironmentLight.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "tests/support/graphics/DrawingTest.h"

namespace GameFramework {
namespace {

using namespace Engine;
using Testing::Looks;

/// The ambient light on a face that looks up.
constexpr std::string_view kUpward = R"(
#pragma shader "Test/Ambient"
#pragma pass
#include "engine/Common.glsl"
#include "effects/EnvironmentLight.glsl"
#ifdef VERTEX
void main() { gl_Position = ObjectToClip(a_Position); }
#else
void main() { o_Color = vec4(EnvironmentAmbient(vec3(0.0, 1.0, 0.0)), 1.0); }
#endif
)";

using EnvironmentLightTest = Testing::DrawingTest;

TEST_F(EnvironmentLightTest, LoadedCoefficientsLightTheSceneAndEmptyOnesLeaveTheFlatAmbient) {
    // Blue, so that the flat ambient can be mistaken neither for the red coefficients nor for
    // black.
    Lighting::Current().ambient = Color(0, 0, 0.5f);
    AddQuad(Material::Create(Shader::Create(std::string(kUpward))), {}, 4);
    EnvironmentLight::Coefficients red{};
    // The band is weighted by 0.886227 on its way to the pixel, so 0.5 / 0.886227 = 0.564 comes
    // out as 0.5.
    red[0] = Vector4(0.5f / 0.886227f, 0, 0, 0);  // only the constant band, which every direction gets
    EnvironmentLight().Initial(red);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), Color(0.5f, 0, 0)));

    EnvironmentLight().Initial(EnvironmentLight::Coefficients{});
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), Color(0, 0, 0.5f)));
}

}  // namespace
}  // namespace GameFramework
