#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The untyped half of the scanner: finds a data table's text and cuts it into sections, cells, keys and indexes.
/// What does not fit the form of docs/tables.md throws ParseError.
namespace GameFramework::Data::LuaConfigParser {

inline constexpr std::string_view DataPath = "/DataTable/";
inline constexpr std::string_view ConfigExt = ".lua";

/// The text of a data table: from the script bundles, or outside bundle mode from the project's folder.
std::string GetTextString(const std::string& tableName);
/// The text of one file of the script bundles. The bundle stays open, registered with the script loader.
std::optional<std::string> GetLuaText(std::string_view fileName);

struct Line {
    std::string text;
    int number = 0;
};

struct Sections {
    int splitColumn = -1;  ///< How many columns belong to parent rows; -1 for all.
    std::vector<std::string> fields;
    std::vector<Line> parentRows, childRows, childHashes, keyHashes;
};

Sections ScanSections(std::string_view text);

/// The cells of a row. A cell counts only when a comma follows it.
std::vector<std::string_view> SplitRow(std::string_view line);

enum class KeyType { Integer, Text };
using Key = std::variant<std::int32_t, std::string>;

/// The key that the text starts with. `valueStart` becomes the position after its "=".
std::optional<Key> ParseKey(std::string_view text, KeyType type, std::size_t& valueStart);

struct HashEntry {
    Key key;
    std::size_t row = 0;  ///< Counted from 0.
};

/// The entries of a hash whose indexes refer to `rowCount` rows.
std::vector<HashEntry> SplitHash(std::string_view text, KeyType type, std::size_t rowCount);

}  // namespace GameFramework::Data::LuaConfigParser
