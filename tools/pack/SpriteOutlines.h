#pragma once

#include "engine/base/Geometry.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"

namespace Pack {

/// The outline that a sprite of a sheet is drawn with: a convex polygon of at most `kMostCorners` corners round every
/// pixel of its rectangle that is not wholly clear, half a pixel wider all round, so that filtering loses nothing at
/// its edge; it never leaves the rectangle, which holds no neighbour's pixels. Empty where it would save too little of
/// the rectangle to be worth its corners, or where the rectangle is clear.
Engine::SpriteOutline OutlineOf(const Engine::TextureData& sheet, const Engine::Rect& rect);

/// Corners a polygon has at most. The software rasteriser shades blocks of 4x4 pixels, each block once for every
/// triangle that touches it: past six corners the inner edges of small figures cost more blocks than the corners
/// save, and every triangle costs the driver's thread its set-up.
inline constexpr size_t kMostCorners = 6;

}  // namespace Pack
