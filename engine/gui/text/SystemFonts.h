#pragma once

#include <memory>
#include <string>

#include "engine/gui/text/FontFace.h"

/// The fonts installed on the device. Faces are opened once and kept until LetUnusedGo.
namespace Engine::Gui::SystemFonts {

/// The face of exactly this family, or null when it is not installed.
std::shared_ptr<FontFace> Find(const std::string& family, bool bold);

/// A face that has the character, or null when none has.
std::shared_ptr<FontFace> Covering(char32_t character, bool bold);

/// Closes the faces that nothing but this catalogue holds; the next asking opens them again. A face of a script that
/// one screen shows (the settings' list of languages opens every CJK face, megabytes each) would otherwise stay open
/// for the rest of the process. For moments such as a scene switch.
void LetUnusedGo();

}  // namespace Engine::Gui::SystemFonts
