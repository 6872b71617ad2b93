#pragma once

#include <span>

#include "engine/graphics/internal/Culling.h"
#include "engine/graphics/internal/FrameUniforms.h"

namespace Engine {
class Light;
}

namespace Engine::Gpu {

/// Draws the shadow casters as the main light sees them, into the one map that all cameras use in turn, and writes
/// what receivers need into the camera's `uniforms`. The map covers only the parts of `receivers` (world bounds of
/// what shows shadows in view) that the view shows, and takes in only the casters over them. Gives the keywords for
/// the receivers: none when the light casts no shadow or nothing is in its way. Changes the target.
Keywords DrawShadowMap(const Camera& camera, const Light& light, std::span<const Drawable> drawables,
                       std::span<const Bounds> receivers, FrameUniforms& uniforms);

/// Lets go of the layer of still casters that the camera kept, a shadow texture and its framebuffer: the camera is
/// going, and a camera made at its address starts its own.
void ForgetShadowsOf(const Camera& camera);

/// Draws the kept layer that a moving view's shadow map is about to step to, if one was found since the last call.
/// Once a frame, after its last draw. Keeps the target.
void DrawShadowsAhead();

}  // namespace Engine::Gpu
