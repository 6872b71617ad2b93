#include "engine/graphics/internal/FrameUniforms.h"

#include "engine/base/Time.h"
#include "engine/graphics/GpuName.h"
#include "engine/graphics/internal/Gpu.h"

namespace Engine::Gpu {

FrameUniforms FrameUniforms::Now() {
    FrameUniforms uniforms;
    uniforms.time = {Time::Now(), Time::Delta(), Time::Unscaled(), 0};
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
