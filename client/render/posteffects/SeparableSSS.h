#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/graphics/PropertyId.h"

namespace GameFramework {

/// The separable subsurface-scattering kernel of Jimenez et al.: the skin's diffusion profile as a sum of five
/// Gaussians, sampled along one axis. Each sample's w is its offset, from -range to range; x, y and z its weight per
/// colour channel. The centre sample comes first.
namespace SeparableSSS {

void CalculateKernel(std::vector<Engine::Vector4>& kernel, int nSamples, const Engine::Vector3& strength,
                     const Engine::Vector3& falloff);
Engine::Vector3 profile(float r, const Engine::Vector3& falloff);
Engine::Vector3 gaussian(float variance, float r, const Engine::Vector3& falloff);

}  // namespace SeparableSSS

/// Property ids shared by the graphics helpers.
namespace ShaderIDs {
extern const Engine::PropertyId MainTex, TempTex, DepthTex, MirrorNormal, MirrorPos, BlurOffset;
}

}  // namespace GameFramework
