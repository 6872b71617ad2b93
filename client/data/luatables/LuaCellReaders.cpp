/*
 * Turns the text of table cells, written as Lua values, into numbers, strings, vectors and
 * dictionaries. The readers build their result aside and assign it only on success, so a cell that
 * does not read leaves the target as it was. Lists are cut at their outer commas and each piece
 * goes to the reader for its element type. The property functions on top decide what a failure
 * means: a bool keeps its value, while a dictionary throws.
 */
#include "client/data/luatables/LuaCellReaders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace GameFramework::Data::LuaConfigParser {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsEnclosed(std::string_view text, char open, char close) {
    return text.size() >= 2 && text.front() == open && text.back() == close;
}

std::string_view Inside(std::string_view text) {
    // Needs at least two characters; callers test IsEnclosed first.
    return text.substr(1, text.size() - 2);
}

/// Takes a leading sign off the text; true for a minus.
bool TakeSign(std::string_view& text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    return negative;
}

/// Parts beyond the last component all land in that component.
template <class Vector, class Component>
bool TryParseVector(std::string_view text, Vector& value, OnNewElement<Component> read) {
    if (!isNil(text) && !IsEnclosed(text, '{', '}')) return false;

    Vector vector;
    // Pointers to the fields let the loop choose a component by index, whatever the vector's size.
    const auto components = std::apply([](auto&... fields) { return std::array{&fields...}; }, vector.Fields());
    std::string_view rest = isNil(text) ? std::string_view() : Inside(text);
    for (std::size_t index = 0; !rest.empty(); ++index) {
        const std::string_view part = rest.substr(0, rest.find(','));
        // "{1,2,3}" read into two components gives 1 and 3, as the third part overwrites the
        // second. Blanks are not trimmed, so "{1, 2}" does not read.
        if (!read(part, *components[std::min(index, components.size() - 1)])) return false;
        // Drops the part and its comma. The last part has no comma, so the step is capped at what
        // is left.
        rest.remove_prefix(std::min(part.size() + 1, rest.size()));
    }
    value = vector;
    return true;
}

enum class KeyBrackets { Keep, Remove };

template <class T>
bool TryParseEntries(std::string_view text, Engine::OrderedMap<std::string, T>& value, KeyBrackets brackets) {
    const auto entries = SplitList(text);
    if (!entries) return false;

    Engine::OrderedMap<std::string, T> map;
    std::string key;  // An entry without "=" keeps the key before it.
    for (std::string_view entry : *entries) {
        // The last "=" separates key from value: "a=b=3" stores 3 under "b". A first entry without
        // "=" gets the empty key.
        for (std::size_t equals; (equals = entry.find('=')) != entry.npos; entry.remove_prefix(equals + 1)) {
            const std::string_view keyText = entry.substr(0, equals);
            const bool bracketed = brackets == KeyBrackets::Remove && IsEnclosed(keyText, '[', ']');
            // With Remove, ["hp"]=1.5 is stored under hp; with Keep, the key stays ["hp"], because
            // the quotes are stripped only when they are outermost.
            TryParseString(bracketed ? Inside(keyText) : keyText, key);
        }
        T element{};
        if (!kElementReader<T>(entry, element)) return false;
        // A repeated key is an error rather than an overwrite. This includes two entries in a row
        // where the second has no "=" and so inherits the first one's key.
        if (!map.try_emplace(key, std::move(element)).second) {
            throw ParseError(fmt::format("Lua parse : the key \"{}\" occurs twice", key));
        }
    }
    value = std::move(map);
    return true;
}

void RequireDictionary(bool read) {
    if (!read) throw ParseError("TryParseDictionary: Dictonary value type");
}

}  // namespace

std::optional<std::vector<std::string_view>> SplitList(std::string_view text) {
    // The elements are views into the caller's text, which must outlive them.
    std::vector<std::string_view> elements;
    if (isNil(text)) return elements;
    if (!IsEnclosed(text, '{', '}')) return std::nullopt;

    text = Inside(text);
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only commas outside inner braces separate: "{1,{2,3},4}" gives "1", "{2,3}" and "4".
        depth += (text[i] == '{') - (text[i] == '}');
        if (text[i] != ',' || depth != 0) continue;
        elements.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    // Adds the piece after the last comma unless it is empty, so "{}" has no elements and a
    // trailing comma adds none.
    if (start < text.size()) elements.push_back(text.substr(start));
    return elements;
}

int CountList(std::string_view text) {
    const auto elements = SplitList(text);
    // -1 tells text that is not a list from an empty list, which gives 0.
    return elements ? static_cast<int>(elements->size()) : -1;
}

bool TryParseUint(std::string_view text, std::uint32_t& value) {
    constexpr std::uint32_t kLargestPrefix = 214'748'364;
    std::uint32_t number = 0;
    for (char c : text) {
        // Checked before multiplying, so the largest result is 2147483649, which still fits the
        // unsigned type.
        if (number > kLargestPrefix) return false;
        // The fraction is cut off without being looked at: "12.7" gives 12. Empty text gives 0.
        if (c == '.') break;
        if (!IsDigit(c)) return false;
        number = number * 10 + static_cast<std::uint32_t>(c - '0');
    }
    value = number;
    return true;
}

bool TryParseInt(std::string_view text, std::int32_t& value) {
    const bool negative = TakeSign(text);
    std::uint32_t magnitude = 0;
    if (!TryParseUint(text, magnitude)) return false;
    // 2147483648 and 2147483649 would wrap to a negative id or count: past the type's range the cell does not read.
    constexpr std::uint32_t kLargestPositive = std::numeric_limits<std::int32_t>::max();
    // The negative range reaches one further, so "-2147483648" reads while "2147483648" does not.
    if (magnitude > kLargestPositive + std::uint32_t{negative}) return false;
    // Negating as unsigned avoids the signed overflow that the smallest value would cause.
    value = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

// Digit by digit in single precision: exported tables hold these very values, rounding errors included.
bool TryParseFloat(std::string_view text, float& value) {
    const bool negative = TakeSign(text);
    float number = 0;
    float factor = 1;
    bool inFraction = false;
    for (char c : text) {
        if (c == '.') {
            inFraction = true;
        } else if (!IsDigit(c)) {
            return false;
        } else if (inFraction) {
            factor /= 10;
            // For "1.25" the factor is 0.1 and then 0.01, adding 0.2 and 0.05 to 1. Exponents such
            // as "1e5" are refused as non-digits.
            number += factor * static_cast<float>(c - '0');
        } else {
            number = number * 10 + static_cast<float>(c - '0');
        }
    }
    // Forty digits overflow single precision: a cell past the type's range does not read, rather than reading endless.
    if (!std::isfinite(number)) return false;
    value = negative ? -number : number;
    return true;
}

bool TryParseBool(std::string_view text, bool& value) {
    if (text != "true" && text != "false") return false;
    value = text == "true";
    return true;
}

bool TryParseString(std::string_view text, std::string& value) {
    // Only the outer quotes go; escapes inside them stay as written. Nil gives the empty string,
    // and no text is refused.
    value = isNil(text) ? std::string_view() : IsEnclosed(text, '"', '"') ? Inside(text) : text;
    return true;
}

bool TryParseVector2Int(std::string_view text, Vector2_Int& value) {
    return TryParseVector(text, value, TryParseInt);
}

bool TryParseVector2Float(std::string_view text, Vector2_Float& value) {
    return TryParseVector(text, value, TryParseFloat);
}

bool TryParseVector3Int(std::string_view text, Vector3_Int& value) {
    return TryParseVector(text, value, TryParseInt);
}

bool TryParseVector3Float(std::string_view text, Vector3_Float& value) {
    return TryParseVector(text, value, TryParseFloat);
}

bool TryParseDictionary(std::string_view text, Engine::OrderedMap<std::string, std::int32_t>& value) {
    return TryParseEntries(text, value, KeyBrackets::Keep);
}

bool TryParseDictionary(std::string_view text, Engine::OrderedMap<std::string, std::string>& value) {
    return TryParseEntries(text, value, KeyBrackets::Keep);
}

bool TryParseDictionaryStringFloat(std::string_view text, Engine::OrderedMap<std::string, float>& value) {
    return TryParseEntries(text, value, KeyBrackets::Remove);
}

void parseProperty(std::string_view text, bool& field) {
    // The result is dropped on purpose of the default: anything but "true" or "false" leaves the
    // field's earlier value.
    TryParseBool(text, field);
}

void parseProperty(std::string_view text, std::optional<std::string>& field) {
    // The field holds a string afterwards even for nil, which gives an empty string and not an
    // empty optional.
    TryParseString(text, field.emplace());
}

void parseProperty(std::string_view text, Engine::OrderedMap<std::string, std::int32_t>& field) {
    RequireDictionary(TryParseDictionary(text, field));
}

void parseProperty(std::string_view text, Engine::OrderedMap<std::string, std::string>& field) {
    RequireDictionary(TryParseDictionary(text, field));
}

void parseProperty(std::string_view text, Engine::OrderedMap<std::string, float>& field) {
    RequireDictionary(TryParseDictionaryStringFloat(text, field));
}

}  // namespace GameFramework::Data::LuaConfigParser
