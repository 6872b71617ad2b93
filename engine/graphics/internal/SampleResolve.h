#pragma once

#include <GLES3/gl3.h>

#include "engine/graphics/internal/Gpu.h"

namespace Engine::Gpu {

/// Copies between pictures that a draw makes in place of the driver's own.
///
/// Whether a picture's colour samples can be kept in a multisample texture and resolved by a draw that averages
/// them. A software driver makes a copy out of samples on the thread that calls it, once all that was sent before it
/// is drawn, so that this thread waits there; a draw is queued as any other. It needs a context of GLES 3.1 or later
/// and the resolve's program to build.
bool ResolvesByDraw();

/// Gives the bound multisample texture its storage.
void AllocateSampleTexture(GLenum format, int samples, int width, int height);

/// Draws the average of each pixel's samples in the multisample texture into the bound target's viewport, which is
/// `at`, the samples' corner at its corner. Only the viewport is written; it must lie within the samples. False, with
/// nothing drawn, where no program for so many samples builds.
bool ResolveByDraw(GLuint samples, int count, const PixelBox& at);

/// Copies a box of a depth texture that compares its reads, as a shadow map does, into the same box of a framebuffer's
/// depth, which is of the texture's size, by a draw that writes each texel's depth as stored: in place of the driver's
/// copy, which waits on the thread that makes it for all that was sent before. Leaves the framebuffer bound, with the
/// box for its viewport; the texture compares its reads again. False, with nothing drawn or bound, where the copy's
/// program does not build.
bool CopyDepthByDraw(GLuint depth, GLuint framebuffer, const PixelBox& box);

/// Copies a picture kept in a colour texture and a depth texture that does not compare its reads, both of the bound
/// target's size, into the same box of the bound target, its viewport, by a draw that writes each pixel's colour and
/// depth as stored, tested against nothing. `isTopRowFirst`: both keep their top row first, which reads the
/// textures' rows mirrored about a picture `height` pixels high. False, with nothing drawn, where the copy's program
/// does not build.
bool CopyPictureByDraw(GLuint color, GLuint depth, bool isTopRowFirst, int height, const PixelBox& box);

}  // namespace Engine::Gpu
