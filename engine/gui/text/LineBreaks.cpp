#include "engine/gui/text/LineBreaks.h"

#include <algorithm>
#include <memory>
#include <string>

#include <linebreak.h>
#include <thai/thwbrk.h>

namespace Engine::Gui {
namespace {

bool IsThai(char32_t character) {
    return character >= 0x0E01 && character <= 0x0E5B;
}

// The line-breaking library knows regional indicators, the letters that flags are spelled with, but has no rule for
// them and stops the process on an assertion; and it takes U+FFFF for the end of the text, with the same result. Both
// reach it in anyone's text: a player's name, a chat line, a translation.
bool IsRegionalIndicator(char32_t character) {
    return character >= U'\U0001F1E6' && character <= U'\U0001F1FF';
}

/// The text with what the breaker cannot take replaced by stand-ins of classes that it can: an ideograph, which breaks
/// on either side as a flag does, and the replacement character, a letter.
std::u32string ForTheBreaker(std::u32string_view text) {
    std::u32string safe(text);
    for (char32_t& character : safe) {
        if (IsRegionalIndicator(character)) character = U'\u4E00';
        if (character == U'\uFFFF') character = U'\uFFFD';
    }
    return safe;
}

/// A flag is a pair of regional indicators, counted from the start of each run of them, and is never split.
void KeepFlagsWhole(std::u32string_view text, std::vector<LineBreak>& breaks) {
    for (size_t at = 0; at + 1 < text.size(); ++at) {
        if (!IsRegionalIndicator(text[at])) continue;
        if (IsRegionalIndicator(text[at + 1])) breaks[at++] = LineBreak::Forbidden;
    }
}

void AllowBreaksBetweenThaiWords(std::u32string_view text, std::vector<LineBreak>& breaks) {
    for (auto begin = std::ranges::find_if(text, IsThai); begin != text.end();) {
        static const std::unique_ptr<ThBrk, void (*)(ThBrk*)> dictionary(th_brk_new(nullptr), th_brk_delete);
        const auto end = std::find_if_not(begin, text.end(), IsThai);
        const std::wstring phrase(begin, end);
        std::vector<int> wordStarts(phrase.size());
        const int count = th_brk_wc_find_breaks(dictionary.get(), phrase.c_str(), wordStarts.data(), wordStarts.size());
        for (int i = 0; i < count; ++i) {
            if (wordStarts[i] > 0 && wordStarts[i] < end - begin)
                breaks[begin - text.begin() + wordStarts[i] - 1] = LineBreak::Allowed;
        }
        begin = std::find_if(end, text.end(), IsThai);
    }
}

}  // namespace

bool IsLineEnd(char32_t character) {
    return (character >= U'\n' && character <= U'\r') || character == U'\u0085' || character == U'\u2028' ||
           character == U'\u2029';
}

std::vector<LineBreak> FindLineBreaks(std::u32string_view text) {
    if (text.empty()) return {};
    [[maybe_unused]] static const bool started = (init_linebreak(), true);

    std::string classes(text.size(), LINEBREAK_NOBREAK);
    const std::u32string safe = ForTheBreaker(text);
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(safe.data()), safe.size(), nullptr, classes.data());

    // The breaker ends a line after each line end, a carriage return before a line feed aside, and at the end of the
    // text, which ends no line unless its last character does.
    std::vector<LineBreak> breaks(text.size(), LineBreak::Forbidden);
    for (size_t i = 0; i < text.size(); ++i) {
        if (classes[i] == LINEBREAK_MUSTBREAK && (i + 1 < text.size() || IsLineEnd(text[i])))
            breaks[i] = LineBreak::Required;
        else if (classes[i] == LINEBREAK_ALLOWBREAK || classes[i] == LINEBREAK_MUSTBREAK)
            breaks[i] = LineBreak::Allowed;
    }
    KeepFlagsWhole(text, breaks);
    AllowBreaksBetweenThaiWords(text, breaks);
    return breaks;
}

}  // namespace Engine::Gui
