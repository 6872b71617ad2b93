#pragma once

#include <string>
#include <string_view>

/// Keeps from player input what the fonts and the server cannot take.
namespace GameFramework::EmojiFilter {

/// True for the UTF-16 units that are not allowed: most control characters, U+FFFE, U+FFFF and all surrogates, which
/// takes in every character beyond the basic plane.
bool isEmojiCharacter(char16_t unit);

std::string filterEmoji(std::string_view text);

}  // namespace GameFramework::EmojiFilter
