#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "client/data/records/ValueRecords.h"
#include "engine/base/OrderedMap.h"

/// Readers of one cell of a Lua data table. They know only the compact literals that a table exporter writes: no
/// blanks, escapes or exponents. Each answers false, and leaves its output alone, for a cell that does not read.
namespace GameFramework::Data::LuaConfigParser {

/// A data table that cannot be scanned.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline bool isNil(std::string_view text) {
    return text == "nil";
}

/// The elements of a braced list, split at its outermost commas; "nil" has none. Nothing for any other text.
std::optional<std::vector<std::string_view>> SplitList(std::string_view text);
/// How many elements `SplitList` finds, or -1.
int CountList(std::string_view text);

/// Reads up to 2,147,483,649, and ignores everything from a "." on.
bool TryParseUint(std::string_view text, std::uint32_t& value);
/// A number outside the 32-bit range does not read.
bool TryParseInt(std::string_view text, std::int32_t& value);
/// A number too large for single precision does not read.
bool TryParseFloat(std::string_view text, float& value);
bool TryParseBool(std::string_view text, bool& value);
bool TryParseString(std::string_view text, std::string& value);

bool TryParseVector2Int(std::string_view text, Vector2_Int& value);
bool TryParseVector2Float(std::string_view text, Vector2_Float& value);
bool TryParseVector3Int(std::string_view text, Vector3_Int& value);
bool TryParseVector3Float(std::string_view text, Vector3_Float& value);

/// A key that occurs twice throws ParseError. Only the float form takes the brackets off a key.
bool TryParseDictionary(std::string_view text, Engine::OrderedMap<std::string, std::int32_t>& value);
bool TryParseDictionary(std::string_view text, Engine::OrderedMap<std::string, std::string>& value);
bool TryParseDictionaryStringFloat(std::string_view text, Engine::OrderedMap<std::string, float>& value);

/// The reader of each type that a list may hold.
inline constexpr auto kElementReaders =
    std::make_tuple(TryParseUint, TryParseInt, TryParseFloat, TryParseString, TryParseVector2Int, TryParseVector2Float,
                    TryParseVector3Int, TryParseVector3Float);

template <class T>
using OnNewElement = bool (*)(std::string_view text, T& value);

template <class T, class Readers>
inline constexpr bool kHasReader = false;
template <class T, class... Readers>
inline constexpr bool kHasReader<T, const std::tuple<Readers...>> = (std::is_same_v<OnNewElement<T>, Readers> || ...);

template <class T>
concept ListElement = kHasReader<T, decltype(kElementReaders)>;

template <ListElement T>
inline constexpr OnNewElement<T> kElementReader = std::get<OnNewElement<T>>(kElementReaders);

/// One element that does not read fails the list.
template <ListElement T>
bool TryParseList(std::string_view text, std::vector<T>& value) {
    const auto elements = SplitList(text);
    if (!elements) return false;
    std::vector<T> list(elements->size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!kElementReader<T>((*elements)[i], list[i])) return false;
    }
    value = std::move(list);
    return true;
}

// Reads a cell into a record's field by the field's type. A cell that does not read leaves the field as it is, except
// that a dictionary throws ParseError.
template <ListElement T>
void parseProperty(std::string_view text, T& field) {
    kElementReader<T>(text, field);
}

template <ListElement T>
void parseProperty(std::string_view text, std::vector<T>& field) {
    TryParseList(text, field);
}

void parseProperty(std::string_view text, bool& field);
void parseProperty(std::string_view text, std::optional<std::string>& field);
void parseProperty(std::string_view text, Engine::OrderedMap<std::string, std::int32_t>& field);
void parseProperty(std::string_view text, Engine::OrderedMap<std::string, std::string>& field);
void parseProperty(std::string_view text, Engine::OrderedMap<std::string, float>& field);

}  // namespace GameFramework::Data::LuaConfigParser
