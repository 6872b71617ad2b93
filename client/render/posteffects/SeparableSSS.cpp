/*
 * Builds the sample offsets and colour weights of a blur kernel. CalculateKernel spaces the
 * samples, weighs each one by profile, which adds up gaussian at five variances, then normalises
 * the weights and blends them by strength. It refills the caller's vector and keeps no state
 * between calls.
 */
#include "client/render/posteffects/SeparableSSS.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/PropertyId.h"

namespace GameFramework {

using Engine::Vector3;
using Engine::Vector4;

namespace ShaderIDs {
const Engine::PropertyId MainTex("_MainTex"), TempTex("_TempTex"), DepthTex("_DepthTexture"),
    MirrorNormal("_MirrorNormal"), MirrorPos("_MirrorPos"), BlurOffset("_BlurOffset");
}

namespace SeparableSSS {

namespace {
constexpr float kTwoPi = 6.28f;
constexpr float kFalloffFloor = 0.001f;
}  // namespace

Vector3 gaussian(float variance, float r, const Vector3& falloff) {
    Vector3 result;
    for (int c = 0; c < 3; ++c) {
        // The floor keeps the division finite for a channel whose falloff is 0. A larger falloff
        // widens that channel's curve.
        const float rr = r / (falloff[c] + kFalloffFloor);
        result[c] = std::exp(-(rr * rr) / (2 * variance)) / (kTwoPi * variance);
    }
    return result;
}

Vector3 profile(float r, const Vector3& falloff) {
    return 0.1f * gaussian(0.0484f, r, falloff) + 0.118f * gaussian(0.187f, r, falloff) +
           0.113f * gaussian(0.567f, r, falloff) + 0.358f * gaussian(1.99f, r, falloff) +
           0.078f * gaussian(7.41f, r, falloff);
}

void CalculateKernel(std::vector<Vector4>& kernel, int nSamples, const Vector3& strength, const Vector3& falloff) {
    kernel.clear();
    // A single sample would divide by nSamples - 1 = 0 below, so the kernel stays empty.
    if (nSamples < 2) return;
    const float range = nSamples > 20 ? 3.0f : 2.0f;
    const float exponent = 2;
    for (int i = 0; i < nSamples; ++i) {
        const float o = -range + static_cast<float>(i) * 2 * range / static_cast<float>(nSamples - 1);
        const float sign = o < 0 ? -1.0f : 1.0f;
        // Squaring crowds the samples towards the centre, and the sign puts back the side it
        // loses: with 25 samples, o = 1.5 gives 3 * 2.25 / 9 = 0.75.
        kernel.emplace_back(0, 0, 0, range * sign * std::abs(std::pow(o, exponent)) / std::pow(range, exponent));
    }
    for (int i = 0; i < nSamples; ++i) {
        // The spacing is uneven, so each weight is scaled by half the gaps to its neighbours; an
        // end sample has only one.
        const float w0 = i > 0 ? std::abs(kernel[i].w - kernel[i - 1].w) : 0.0f;
        const float w1 = i < nSamples - 1 ? std::abs(kernel[i].w - kernel[i + 1].w) : 0.0f;
        const Vector3 weight = (w0 + w1) / 2 * profile(kernel[i].w, falloff);
        kernel[i] = Vector4(weight, kernel[i].w);
    }
    std::rotate(kernel.begin(), kernel.begin() + nSamples / 2, kernel.begin() + nSamples / 2 + 1);

    Vector3 sum(0);
    for (const Vector4& sample : kernel) sum += Vector3(sample);
    for (Vector4& sample : kernel) {
        const Vector3 normalised = Vector3(sample) / sum;
        sample = Vector4(normalised, sample.w);
    }
    // Each channel still sums to 1: strength 0.5 and a centre weight of 0.2 give 0.6 here and 0.4
    // over the rest.
    kernel[0] = Vector4((Vector3(1) - strength) + strength * Vector3(kernel[0]), kernel[0].w);
    for (size_t i = 1; i < kernel.size(); ++i) kernel[i] = Vector4(strength * Vector3(kernel[i]), kernel[i].w);
}

}  // namespace SeparableSSS
}  // namespace GameFramework
