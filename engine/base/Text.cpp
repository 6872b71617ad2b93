/*
 * Formats values, edits text and converts between UTF-8 and UTF-16. Strings are held as UTF-8, but
 * padding, lengths and substring positions count UTF-16 units, so a character from U+10000 up
 * counts as two. `NextCodePoint` decodes and `AppendCodePoint` encodes for the rest; both put
 * U+FFFD in place of what is no character, so malformed text doesn't stop a conversion.
 * `FormatList` copies plain text and hands each braced field to `FormatField`; a malformed pattern
 * throws `std::invalid_argument`.
 */
#include "engine/base/Text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace Engine::Text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kSurrogatesEnd = 0xE000;
constexpr int kWidestPadding = 1000;

bool IsCharacter(char32_t c) {
    return c <= kLastCodePoint && (c < kHighSurrogates || c >= kSurrogatesEnd);
}

size_t UnitsOf(char32_t c) {
    return c >= kFirstSupplementary ? 2 : 1;
}

// ASCII only and free of the locale, so the bytes of longer UTF-8 sequences pass unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

template <class Real>
std::string Shortest(Real value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The upper case is for the exponent: `1e+20` becomes `1E+20`.
    return ToUpper(fmt::format("{}", value));
}

/// `field` is what stands between the braces.
std::string FormatField(std::string_view field, std::span<const std::string> values) {
    // What follows a colon is dropped: `0,5:F2` is read as `0,5`.
    field = field.substr(0, field.find(':'));
    const size_t comma = field.find(',');
    const auto index = Parse<size_t>(field.substr(0, comma));
    const auto width = comma == std::string_view::npos ? 0 : Parse<int>(field.substr(comma + 1));
    if (!index || !width || *width < -kWidestPadding || *width > kWidestPadding) {
        throw std::invalid_argument(fmt::format("malformed format field {{{}}}", field));
    }
    if (*index >= values.size()) throw std::invalid_argument(fmt::format("no value for format field {{{}}}", *index));

    const std::string& value = values[*index];
    const size_t columns = std::abs(*width);
    // For "abc", width 5 puts two spaces before it and -5 two after. The `min` keeps the unsigned
    // difference from wrapping when the value is wider than its field.
    const std::string padding(columns - std::min(columns, Utf16Length(value)), ' ');
    return *width < 0 ? value + padding : padding + value;
}

}  // namespace

std::string From(bool value) {
    return value ? "True" : "False";
}

std::string From(float value) {
    return Shortest(value);
}

std::string From(double value) {
    return Shortest(value);
}

std::string FormatList(std::string_view pattern, std::span<const std::string> values) {
    std::string text;
    for (size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        if (c != '{' && c != '}') {
            text += c;
        } else if (at + 1 < pattern.size() && pattern[at + 1] == c) {
            // A doubled brace stands for one; the increment here skips its twin.
            text += pattern[at++];
        } else {
            const size_t end = pattern.find('}', at);
            if (c == '}' || end == std::string_view::npos) {
                throw std::invalid_argument(fmt::format("stray brace in format \"{}\"", pattern));
            }
            text += FormatField(pattern.substr(at + 1, end - at - 1), values);
            at = end;
        }
    }
    return text;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    // For blank text the search gives `npos`, cut to the size, which leaves nothing. The last
    // search then gives `npos` as well, and adding 1 wraps it to 0.
    text.remove_prefix(std::min(text.find_first_not_of(kSpace), text.size()));
    return text.substr(0, text.find_last_not_of(kSpace) + 1);
}

std::string ToLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = Lower(c);
    return result;
}

std::string ToUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = Upper(c);
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, Lower, Lower);
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match at the front for ever, so the text then comes back as it was.
    // Replacements aren't searched again: "aaa" with "aa" to "b" gives "ba".
    for (size_t at; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    // Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty
    // piece.
    for (size_t at; (at = text.find(separator)) != std::string_view::npos; text.remove_prefix(at + 1)) {
        pieces.emplace_back(text.substr(0, at));
    }
    pieces.emplace_back(text);
    return pieces;
}

// `at` must be inside the text; it moves on by at least one byte, so loops over it end.
char32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = static_cast<uint8_t>(text[at++]);
    if (lead < 0x80) return lead;
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start an overlong one, and
    // leads above 0xF4 lie past the last code point.
    if (lead < 0xC2 || lead > 0xF4) return kReplacement;

    const int trailing = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = lead & (0x3F >> trailing);
    for (int i = 0; i < trailing; ++i, ++at) {
        // `at` stays on the byte that doesn't fit, so the next call reads it as a lead of its own.
        if (at == text.size() || (text[at] & 0xC0) != 0x80) return kReplacement;
        c = c << 6 | (text[at] & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, kFirstSupplementary};
    // Refuses overlong forms, such as three bytes for a value below 0x800, and also surrogates and
    // values past the last code point.
    return c >= kSmallest[trailing] && IsCharacter(c) ? c : kReplacement;
}

void AppendCodePoint(std::string& text, char32_t codePoint) {
    const char32_t c = IsCharacter(codePoint) ? codePoint : kReplacement;
    const int trailing = c < 0x80 ? 0 : c < 0x800 ? 1 : c < kFirstSupplementary ? 2 : 3;
    constexpr char32_t kLeads[] = {0, 0xC0, 0xE0, 0xF0};
    // U+20AC has two trailing bytes: the lead is 0xE0 | 2 = 0xE2, and 0x82 and 0xAC follow.
    text += static_cast<char>(kLeads[trailing] | c >> (6 * trailing));
    for (int i = trailing - 1; i >= 0; --i) text += static_cast<char>(0x80 | (c >> (6 * i) & 0x3F));
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (size_t at = 0; at < text.size();) {
        const char32_t c = NextCodePoint(text, at);
        if (c < kFirstSupplementary) {
            units += static_cast<char16_t>(c);
        } else {
            units += static_cast<char16_t>(kHighSurrogates + ((c - kFirstSupplementary) >> 10));
            // Subtracting 0x10000 wouldn't change the low ten bits, so it is left out. U+1F600
            // becomes 0xD83D, 0xDE00.
            units += static_cast<char16_t>(kLowSurrogates + (c & 0x3FF));
        }
    }
    return units;
}

std::string FromUtf16(std::u16string_view units) {
    std::string text;
    for (size_t at = 0; at < units.size(); ++at) {
        char32_t c = units[at];
        const char32_t next = at + 1 < units.size() ? units[at + 1] : 0;
        // Only a high surrogate followed by a low one is joined; a lone one goes on to
        // `AppendCodePoint` and becomes U+FFFD.
        if (c >= kHighSurrogates && c < kLowSurrogates && next >= kLowSurrogates && next < kSurrogatesEnd) {
            c = kFirstSupplementary + ((c - kHighSurrogates) << 10) + (next - kLowSurrogates);
            ++at;
        }
        AppendCodePoint(text, c);
    }
    return text;
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t at = 0; at < text.size();) units += UnitsOf(NextCodePoint(text, at));
    return units;
}

// Cuts between whole characters only. A `start` inside a surrogate pair moves past it, and the
// unit skipped still counts against `count`; a `start` beyond the end gives an empty view.
std::string_view Utf16Substring(std::string_view text, size_t start, size_t count) {
    size_t units = 0, begin = 0;
    while (begin < text.size() && units < start) units += UnitsOf(NextCodePoint(text, begin));
    size_t end = begin;
    for (size_t next = end; next < text.size(); end = next) {
        units += UnitsOf(NextCodePoint(text, next));
        // `end` still lies before the character just read, so a pair that would only half fit is
        // left out.
        if (units - start > count) break;
    }
    return text.substr(begin, end - begin);
}

}  // namespace Engine::Text
