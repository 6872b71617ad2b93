/*
 * Cuts the text of a data table apart without knowing its record type. ScanSections sorts the
 * lines into sections and keeps their line numbers for error messages. SplitRow then cuts a row
 * line into cells, and SplitHash turns a hash line into keys and row positions, reading bracketed
 * keys through ParseKey. Cells are views into the line passed in, so that line must outlive them.
 */
#include "client/data/luatables/LuaTableText.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "client/data/luatables/LuaCellReaders.h"

namespace GameFramework::Data::LuaConfigParser {
namespace {

// In the order of the table's text: ScanSections counts up through these, and the distance from
// kParentRows is the index into its array of lists.
enum Section { kHeader = 1, kFields, kParentRows, kChildRows, kChildHashes, kKeyHashes };

/// The pieces of a header or field line that a comma follows, without their quotes.
std::vector<std::string_view> SplitTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    for (std::size_t comma; (comma = line.find(',')) != line.npos; line.remove_prefix(comma + 1)) {
        const std::string_view token = line.substr(0, comma);
        const bool quoted = token.size() >= 2 && token.find('"') != token.npos;
        tokens.push_back(quoted ? token.substr(1, token.size() - 2) : token);
    }
    return tokens;
}

bool IsBracedWithComma(std::string_view text) {
    return text.starts_with('{') && text.ends_with("},");
}

// Call only when IsBracedWithComma holds, which guarantees the three characters taken off:
// "{1,2,}," leaves "1,2,".
std::string_view InsideBracesAndComma(std::string_view text) {
    return text.substr(1, text.size() - 3);
}

}  // namespace

Sections ScanSections(std::string_view text) {
    Sections sections;
    std::vector<Line>* const lists[] = {&sections.parentRows, &sections.childRows, &sections.childHashes,
                                        &sections.keyHashes};
    int section = kHeader;
    int headerNumbers = 0;
    int lineNumber = 1;
    for (std::size_t end; (end = text.find('\n')) != text.npos; text.remove_prefix(end + 1), ++lineNumber) {
        std::string line(text.substr(0, end));
        // A closing brace at the start of a line ends the section. It goes together with the
        // character after it, and the rest of the line counts for the next section: "},{" leaves
        // "{", which is too short to be stored as a row.
        if (line.starts_with('}')) {
            ++section;
            line.erase(0, 2);
        }
        std::erase(line, '\r');

        if (section == kHeader) {
            for (std::string_view token : SplitTokens(line)) {
                std::int32_t number = 0;
                TryParseInt(token, number);
                // The first token is passed over and the last one after it stays: "5,3," sets 3,
                // while "5," alone leaves -1, meaning no split.
                if (headerNumbers++ > 0) sections.splitColumn = number;
            }
        } else if (section == kFields) {
            for (std::string_view token : SplitTokens(line)) sections.fields.emplace_back(token);
        } else if (section <= kKeyHashes && line.size() >= 2) {
            lists[section - kParentRows]->push_back({std::move(line), lineNumber});
        }
    }
    return sections;
}

std::vector<std::string_view> SplitRow(std::string_view line) {
    if (!IsBracedWithComma(line)) throw ParseError(fmt::format("line error:{}", line));
    line = InsideBracesAndComma(line);

    // For `1,"a,b",{2,3},` the cells are `1`, `"a,b"` with its quotes, and `{2,3}`, since a comma
    // inside quotes or braces does not cut.
    std::vector<std::string_view> cells;
    int depth = 0;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        depth += (c == '{') - (c == '}');
        // An escaped quote is stepped over whole, so that it neither opens nor closes a quoted
        // text.
        if (line.substr(i).starts_with("\\\"")) {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && depth == 0 && !quoted) {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    return cells;
}

std::optional<Key> ParseKey(std::string_view text, KeyType type, std::size_t& valueStart) {
    int depth = 0;
    bool bracketed = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        depth += (c == '[') - (c == ']');
        bracketed = bracketed || c == '[';
        if (c != '=' && c != ',') continue;
        if (depth != 0) throw ParseError("Lua parse : hash error");
        if (c == '=') valueStart = i + 1;

        // Takes the brackets off: in "[7]=2" the "=" is at 3, so the key runs from 1 up to 2, and
        // valueStart is 4.
        if (bracketed) ++start;
        const std::size_t end = bracketed ? i - 1 : i;
        const std::string_view keyText = text.substr(start, end - std::min(start, end));
        if (std::string name; type == KeyType::Text && TryParseString(keyText, name)) return name;
        if (std::int32_t number = 0; TryParseInt(keyText, number)) return number;
    }
    return std::nullopt;
}

std::vector<HashEntry> SplitHash(std::string_view text, KeyType type, std::size_t rowCount) {
    if (IsBracedWithComma(text)) text = InsideBracesAndComma(text);
    const bool explicitKeys = text.starts_with('[');

    std::vector<HashEntry> entries;
    while (!text.empty()) {
        // Without brackets an entry's key is its position, counted from 1 as in Lua: "3,1," maps 1
        // to the third row and 2 to the first.
        std::optional<Key> key = static_cast<std::int32_t>(entries.size() + 1);
        if (explicitKeys) {
            std::size_t valueStart = 0;
            key = ParseKey(text, type, valueStart);
            text.remove_prefix(valueStart);
        }
        const std::string_view indexText = text.substr(0, text.find(','));
        // The last entry may come without a comma, so no more than what is left is removed.
        text.remove_prefix(std::min(indexText.size() + 1, text.size()));

        std::int32_t index = 0;
        if (!TryParseInt(indexText, index)) throw ParseError("Lua parse: hash error");
        if (!key || (type == KeyType::Text && !explicitKeys)) throw ParseError("Lua parse : hash key error");
        // ParseHash indexes its rows with the result unchecked, so the bounds must be enforced
        // here. With no rows, every index throws.
        if (index < 1 || std::cmp_greater(index, rowCount)) {
            throw ParseError(fmt::format("Lua parse : a hash refers to row {} of {}", index, rowCount));
        }
        entries.push_back({std::move(*key), static_cast<std::size_t>(index - 1)});
    }
    return entries;
}

}  // namespace GameFramework::Data::LuaConfigParser
