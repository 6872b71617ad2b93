#include "engine/graphics/internal/FrameUniforms.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/graphics/GpuName.h"
#include "engine/graphics/internal/Gpu.h"

namespace Engine::Gpu {
namespace {

/// Shaders read the time as a float, which a day's seconds leave with steps of 8 ms and a week's with steps of 60 ms,
/// coarser still once a shader multiplies it by a speed: rain, snow and clouds would turn blocky and jerky. Their
/// time starts again every 4096 s instead, where it keeps its fractions to half a millisecond.
constexpr double kShaderTimeSpan = 4096;

float ShaderSeconds(double seconds) {
    return static_cast<float>(std::fmod(seconds, kShaderTimeSpan));
}

}  // namespace

FrameUniforms FrameUniforms::Now() {
    FrameUniforms uniforms;
    uniforms.time = {ShaderSeconds(Time::PreciseNow()), Time::Delta(), ShaderSeconds(Time::PreciseUnscaled()), 0};
    return uniforms;
}

void FrameUniforms::SetView(const Matrix4& newView, const Matrix4& newProjection) {
    view = newView;
    projection = newProjection;
    viewProjection = projection * view;
}

void FrameUniforms::Publish() const {
    static Name buffer(Name::Kind::Buffer);
    static FrameUniforms published;
    const bool isCurrent = buffer && std::memcmp(&published, this, sizeof published) == 0;
    glBindBufferBase(GL_UNIFORM_BUFFER, kBinding, buffer.Ensure());
    if (isCurrent) return;
    published = *this;
    glBufferData(GL_UNIFORM_BUFFER, sizeof published, &published, GL_STREAM_DRAW);
}

}  // namespace Engine::Gpu
