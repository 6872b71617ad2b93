#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine::Gui {

enum class LineBreak : uint8_t { Forbidden, Allowed, Required };

/// What ends a line wherever it stands: a line feed, a carriage return (one before a line feed ends the line with it),
/// the line tab and form feed, the next-line control and the line and paragraph separators.
bool IsLineEnd(char32_t character);

/// For each character, whether a line may or must end after it. Thai, which has no spaces, breaks between words.
std::vector<LineBreak> FindLineBreaks(std::u32string_view text);

}  // namespace Engine::Gui
