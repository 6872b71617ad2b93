/*
 * Converts text to UTF-16, drops the units that the test rejects, and converts the rest back.
 */
#include "client/framework/tools/EmojiFilter.h"

#include "engine/base/Text.h"

namespace GameFramework::EmojiFilter {

bool isEmojiCharacter(char16_t unit) {
    const bool allowed = unit == 0 || unit == u'\t' || unit == u'\n' || unit == u'\r' ||
                         (unit >= 0x20 && unit <= 0xD7FF) || (unit >= 0xE000 && unit <= 0xFFFD);
    return !allowed;
}

std::string filterEmoji(std::string_view text) {
    std::u16string units = Engine::Text::ToUtf16(text);
    // Both surrogates of a pair fail the test, so no half is left behind.
    std::erase_if(units, isEmojiCharacter);
    return Engine::Text::FromUtf16(units);
}

}  // namespace GameFramework::EmojiFilter
