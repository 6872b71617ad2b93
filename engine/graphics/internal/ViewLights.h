#pragma once

#include "engine/base/Geometry.h"
#include "engine/graphics/internal/FrameUniforms.h"

namespace Engine {
class Light;
}

namespace Engine::Gpu {

/// The lights that one camera render uses.
class ViewLights {
public:
    /// Chooses them, and writes them with the ambient and the fog into `uniforms`, whose view is already set.
    void Gather(uint32_t cullingMask, FrameUniforms& uniforms);

    const Light* Main() const { return m_main; }
    /// Whether a point or spot light reaches the box.
    bool Reach(const Bounds& bounds) const;
    /// How many point and spot lights the uniforms hold, in their first slots.
    size_t LocalCount() const { return m_localSpheres.size(); }

private:
    const Light* m_main = nullptr;
    std::vector<Vector4> m_localSpheres;
};

}  // namespace Engine::Gpu
