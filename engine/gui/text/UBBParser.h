#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/text/TextFormat.h"

/// The bracket markup of rich text: url, img, b, i, u, sup, sub, color, font, size and align.
///
/// Anything else in brackets is plain text, and so is a bracket after a backslash. A closing tag counts only when it
/// closes the latest open one. The "plain text" that line starts index is what remains without the tags, in UTF-16
/// units; it includes the URL between a pair of img tags.
namespace Engine::Gui::UBBParser {

/// Resolves the markup into runs, each in `base` as changed by the tags around it.
std::vector<TextRun> Parse(std::string_view text, const TextFormat& base);

/// The most bytes that the lines of one text may take together. Each line repeats the tags open across it, so a text
/// of thousands of open tags over thousands of lines would come to hundreds of megabytes.
constexpr size_t kMostLineBytes = 1 << 20;

/// Cuts marked-up text at the given line starts. Every line closes the tags that are open at its end, and the next
/// reopens them, so each line can be shown alone. Throws `std::length_error` when the lines would take more than
/// `kMostLineBytes`.
std::vector<std::string> GetUBBStrLine(std::string_view text, const std::vector<int>& lineStarts);

}  // namespace Engine::Gui::UBBParser
