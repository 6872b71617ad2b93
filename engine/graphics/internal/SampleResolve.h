#pragma once

#include <GLES3/gl3.h>

#include "engine/graphics/internal/Gpu.h"

namespace Engine::Gpu {

/// Whether a picture's colour samples can be kept in a multisample texture and resolved by a draw that averages
/// them. A copy out of samples is made by the driver's own thread once everything sent before it is drawn, so that
/// the thread that draws waits for the driver there; a draw only joins the queue. It needs a context of GLES 3.1 or
/// later and the resolve's program to compile.
bool ResolvesByDraw();

/// Gives the bound multisample texture its storage.
void AllocateSampleTexture(GLenum format, int samples, int width, int height);

/// Draws the average of each pixel's samples in the multisample texture into the bound target's viewport, which is
/// `at`, the samples' corner at its corner. Only the viewport is written; it must lie within the samples.
void ResolveByDraw(GLuint samples, int count, const PixelBox& at);

}  // namespace Engine::Gpu
