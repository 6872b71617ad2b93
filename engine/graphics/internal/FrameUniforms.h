#pragma once

#include <array>

#include "engine/base/Math.h"

namespace Engine::Gpu {

/// The block `Frame` of shaders/engine/Common.glsl, which says what each member holds.
struct FrameUniforms {
    static constexpr unsigned kBinding = 0;
    static constexpr size_t kLocalLights = 4;

    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Matrix4 viewProjection{1.0f};
    Matrix4 worldToShadow{1.0f};
    Vector4 cameraPosition{0.0f};
    Vector4 cameraClip{0, 1, 1, 0};
    Vector4 viewportRect{0, 0, 1, 1};
    Vector4 time{0.0f};
    Vector4 ambient{0.0f};
    Vector4 lightDirection{0, 1, 0, 0};
    Vector4 lightColor{0.0f};
    Vector4 shadowParams{0.0f};
    Vector4 shadowFade{0.0f};
    Vector4 fogColor{0.0f};
    Vector4 fogParams{0, 1, 0, 0};
    std::array<Vector4, kLocalLights> localPositions{};
    std::array<Vector4, kLocalLights> localColors{};
    std::array<Vector4, kLocalLights> localDirections{};

    /// No camera and no light, at the present time.
    static FrameUniforms Now();

    void SetView(const Matrix4& newView, const Matrix4& newProjection);
    /// Gives these values to the draws that follow.
    void Publish() const;
};

}  // namespace Engine::Gpu
