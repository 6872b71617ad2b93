#pragma once

#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// UTF-8 text. Case and white space are ASCII's. Malformed sequences decode as U+FFFD.
namespace Engine::Text {

/// The text form that scripts and peers expect: "True" and "False", the shortest digits that read back as the same
/// float ("0.1", "1E+20", "NaN", "Infinity"), enumerations as numbers.
std::string From(bool value);
std::string From(float value);
std::string From(double value);
inline std::string From(char value) {
    return std::string(1, value);
}
inline std::string From(const char* value) {
    return value ? value : "";
}
inline std::string From(std::string_view value) {
    return std::string(value);
}
template <class T>
requires std::is_integral_v<T> || std::is_enum_v<T> std::string From(T value) {
    if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else {
        return std::to_string(value);
    }
}

/// Replaces "{0}", "{1}"... by the values, and "{{" and "}}" by single braces. "{0,-8}" pads; a ":" and what follows it
/// are ignored, as the values are text already. Throws `std::invalid_argument` for a missing value or a stray brace.
std::string FormatList(std::string_view pattern, std::span<const std::string> values);

/// For patterns that arrive at run time, such as translations; fmt serves for those in the source.
template <class... Values>
std::string Format(std::string_view pattern, const Values&... values) {
    return FormatList(pattern, std::vector<std::string>{From(values)...});
}

/// The mark that some editors and servers put before UTF-8 text, which is no part of it.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

std::string_view Trim(std::string_view text);
std::string ToLower(std::string_view text);
/// ASCII's letters and digits whatever the process's locale, for names that a format spells in ASCII; a byte above 127
/// is neither under any.
constexpr bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool IsLetterOrDigit(char c) {
    return IsLetter(c) || (c >= '0' && c <= '9');
}
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
/// Keeps empty pieces, so there is always at least one.
std::vector<std::string> Split(std::string_view text, char separator);

/// The whole text as a decimal number, as it stands: a minus sign at most, and no white space. Names that stand for
/// numbers are read so.
template <class Number>
std::optional<Number> ParseExact(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// The whole text as a decimal number, with optional white space around it and an optional sign.
template <class Number>
std::optional<Number> Parse(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    return ParseExact<Number>(text);
}

/// Decodes the character at `at`, which must lie inside the text, and moves `at` past it.
char32_t NextCodePoint(std::string_view text, size_t& at);
void AppendCodePoint(std::string& text, char32_t codePoint);

std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);
size_t Utf16Length(std::string_view text);
/// The characters that lie wholly within a range of UTF-16 units; the range may run past the end.
std::string_view Utf16Substring(std::string_view text, size_t start, size_t count = std::string_view::npos);

/// Lets a map keyed by `std::string` be searched with a view: `unordered_map<string, T, Text::Hash, equal_to<>>`.
struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

}  // namespace Engine::Text
