#pragma once

#include <string>

#include "engine/system/Image.h"
#include "tools/pack/Import.h"

namespace Pack {

/// Decodes a PNG or JPEG source, or renders an SVG one at `scale` times its own size. Transparent pixels take the
/// colour of their visible neighbours, so that filtering gives edges no dark fringe.
Engine::Image ReadPicture(Import& import, const std::string& path, float scale = 1);

}  // namespace Pack
