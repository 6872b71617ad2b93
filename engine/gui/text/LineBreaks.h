#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine::Gui {

enum class LineBreak : uint8_t { Forbidden, Allowed, Required };

/// For each character, whether a line may or must end after it. Thai, which has no spaces, breaks between words.
std::vector<LineBreak> FindLineBreaks(std::u32string_view text);

}  // namespace Engine::Gui
