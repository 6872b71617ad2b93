#pragma once

#include <cstddef>

#include <GLES3/gl3.h>

#include "engine/graphics/GpuName.h"

namespace Engine::Gpu {

/// What a texture's storage was made for: a texture of the same shape can take it over with a full upload.
struct TextureShape {
    GLenum target = GL_TEXTURE_2D;
    GLenum format = GL_RGBA8;
    int width = 0;
    int height = 0;
    bool mipmaps = false;

    bool operator==(const TextureShape&) const = default;
    /// What the driver holds for it, about.
    size_t Bytes() const;
};

/// The GL textures of destroyed pictures, kept for the next picture of the same shape, oldest first, up to kLimitBytes.
/// A driver may keep a deleted texture's storage for as long as any frame it has drawn with it waits to be reused,
/// and a software driver reuses its frames in order of need, not age: a scene's pictures, dropped when it was left
/// and loaded again when it came back, stayed there some megabytes at a time, until several copies were held. Taken
/// over, the storage is the driver's to reuse in place. A picture's storage waits through the next scene and goes
/// once the scene after has loaded (Age), so that a return to the login screen and back finds the city's pictures,
/// and no scene holds what two scenes before it left. Main thread only; a closed context's textures are forgotten.
namespace SpareTextures {

/// Room for the city's pictures and the login screen's, which a return to login and a login drop together.
constexpr size_t kLimitBytes = size_t{20} << 20;
/// Smaller storage is deleted at once: what the driver may keep of it is small.
constexpr size_t kLeastBytes = size_t{64} << 10;

/// Takes the texture's object, or deletes it when it is too small or too large to keep; `name` is left empty. A kept
/// one of the same shape that has waited through a scene goes: one is all that pictures of different scenes want.
void Keep(const TextureShape& shape, Name& name);
/// Gives `name`, which is empty, a kept object of that shape; false when there is none.
bool Take(const TextureShape& shape, Name& name);
/// Once a scene has loaded: deletes what was kept before the last call, which the scene just loaded has not taken.
void Age();
/// What the kept textures hold.
size_t HeldBytes();
/// How many are kept.
int Count();
/// Deletes them all.
void Clear();

}  // namespace SpareTextures

}  // namespace Engine::Gpu
