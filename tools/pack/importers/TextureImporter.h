#pragma once

#include "engine/graphics/Texture.h"
#include "engine/system/Image.h"
#include "tools/pack/Import.h"

namespace Pack {

/// A picture as a texture, sampled as the source's settings say.
Engine::TextureData TextureOf(Import& import, Engine::Image image);

}  // namespace Pack
