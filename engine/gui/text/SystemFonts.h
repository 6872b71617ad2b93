#pragma once

#include <memory>
#include <string>

#include "engine/gui/text/FontFace.h"

/// The fonts installed on the device. Faces are opened once and kept.
namespace Engine::Gui::SystemFonts {

/// The face of exactly this family, or null when it is not installed.
std::shared_ptr<FontFace> Find(const std::string& family, bool bold);

/// A face that has the character, or null when none has.
std::shared_ptr<FontFace> Covering(char32_t character, bool bold);

}  // namespace Engine::Gui::SystemFonts
