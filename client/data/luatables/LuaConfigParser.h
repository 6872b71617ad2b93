#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "client/data/luatables/LuaCellReaders.h"
#include "client/data/luatables/LuaTableText.h"
#include "client/data/records/Record.h"

/// Builds a typed dictionary from a data table exported as Lua source, for the configuration export.
/// The dictionary's type decides the table's shape: key to record; key to (key to record); or key to a record whose
/// member `childDic` maps keys to child records. A column fills the record's field of the same name.
namespace GameFramework::Data::LuaConfigParser {

/// Names the data table that a record type comes from, for content tools. The scanner does not consult it.
struct LuaConfigAttribute {
    std::string table, keyName, doubleKeyName;
};

/// The same, for a table that a tool writes back.
struct ResaveLuaConfigAttribute : LuaConfigAttribute {};

/// Reads a cell into its field; null for a column that the record has no field for.
template <Record Row>
using Setter = void (*)(Row& row, std::string_view cell);

template <Record Row, std::size_t Index = 0>
Setter<Row> BindColumn(std::string_view name) {
    if constexpr (Index == Row::kFieldNames.size()) {
        return nullptr;
    } else if (Row::kFieldNames[Index] != name) {
        return BindColumn<Row, Index + 1>(name);
    } else if constexpr (requires(Row row) { parseProperty(name, std::get<Index>(row.Fields())); }) {
        return [](Row& row, std::string_view cell) { parseProperty(cell, std::get<Index>(row.Fields())); };
    } else {
        throw ParseError(fmt::format("Lua parse : no cell can fill the field \"{}\"", name));
    }
}

/// One row: `prototype` with the cells that read written over it. Nothing when there are more cells than columns.
template <Record Row>
std::optional<Row> ParseLine(std::string_view line, const std::vector<Setter<Row>>& setters, Row prototype,
                             std::size_t firstColumn) {
    std::size_t column = firstColumn;
    for (std::string_view cell : SplitRow(line)) {
        if (column >= setters.size()) return std::nullopt;
        if (const Setter<Row> set = setters[column++]) set(prototype, cell);
    }
    return prototype;
}

/// The rows of a section, whose columns are `first` up to `end`. Each row starts as a copy of the one before it.
template <Record Row>
std::vector<Row> ParseRows(const std::vector<Line>& lines, const std::vector<std::string>& fields, std::size_t first,
                           std::size_t end, std::string_view tableName) {
    std::vector<Setter<Row>> setters(fields.size());
    for (std::size_t column = first; column < std::min(end, fields.size()); ++column) {
        setters[column] = BindColumn<Row>(fields[column]);
    }
    std::vector<Row> rows;
    rows.reserve(lines.size());
    for (const Line& line : lines) {
        std::optional<Row> row = ParseLine(line.text, setters, rows.empty() ? Row() : rows.back(), first);
        if (!row) throw ParseError(fmt::format("file:{0}, line:{1}", tableName, line.number));
        rows.push_back(std::move(*row));
    }
    return rows;
}

template <class Map>
inline constexpr KeyType kKeyType =
    std::is_same_v<typename Map::key_type, std::string> ? KeyType::Text : KeyType::Integer;

template <class Map>
void AddEntry(Map& map, const Key& key, typename Map::mapped_type value) {
    const auto& typedKey = std::get<static_cast<std::size_t>(kKeyType<Map>)>(key);
    if (!map.try_emplace(static_cast<typename Map::key_type>(typedKey), std::move(value)).second) {
        throw ParseError(fmt::format("Lua parse : the key \"{}\" occurs twice", typedKey));
    }
}

template <class Map>
Map ParseHash(std::string_view text, const std::vector<typename Map::mapped_type>& rows) {
    const std::vector<HashEntry> entries = SplitHash(text, kKeyType<Map>, rows.size());
    Map map;
    map.reserve(entries.size());
    for (const HashEntry& entry : entries) AddEntry(map, entry.key, rows[entry.row]);
    return map;
}

/// A line of the form "key=hash".
template <class Map>
std::pair<Key, Map> ParseKeyedHash(std::string_view line, KeyType keyType,
                                   const std::vector<typename Map::mapped_type>& rows) {
    std::size_t valueStart = 0;
    std::optional<Key> key = ParseKey(line, keyType, valueStart);
    if (!key) throw ParseError("Lua parse : hash key error");
    return {std::move(*key), ParseHash<Map>(line.substr(valueStart), rows)};
}

/// The parent rows, with their child records when they have any.
template <Record Row>
std::vector<Row> ParseRecords(const Sections& sections, std::string_view tableName) {
    const std::size_t columns = sections.fields.size();
    if constexpr (requires { &Row::childDic; }) {
        using Children = decltype(Row::childDic);
        const bool split = sections.splitColumn >= 0;
        const auto first = static_cast<std::size_t>(split ? sections.splitColumn : 0);
        auto parents = ParseRows<Row>(sections.parentRows, sections.fields, 0, split ? first : columns, tableName);
        const auto children =
            ParseRows<typename Children::mapped_type>(sections.childRows, sections.fields, first, columns, tableName);

        auto parent = parents.begin();
        for (const Line& line : sections.childHashes) {
            if (parent == parents.end()) throw ParseError(fmt::format("file:{0}, line:{1}", tableName, line.number));
            (parent++)->childDic = ParseKeyedHash<Children>(line.text, kKeyType<Children>, children).second;
        }
        return parents;
    } else {
        return ParseRows<Row>(sections.parentRows, sections.fields, 0, columns, tableName);
    }
}

/// The dictionary that a table's text describes; empty when it has no key hash. Throws ParseError.
template <class Map>
Map ParseText(std::string_view text, std::string_view tableName) {
    using Value = typename Map::mapped_type;
    const Sections sections = ScanSections(text);
    Map table;
    if constexpr (Record<Value>) {
        const auto rows = ParseRecords<Value>(sections, tableName);
        for (const Line& line : sections.keyHashes) table = ParseHash<Map>(line.text, rows);
    } else {
        const auto rows = ParseRecords<typename Value::mapped_type>(sections, tableName);
        for (const Line& line : sections.keyHashes) {
            auto [key, inner] = ParseKeyedHash<Value>(line.text, kKeyType<Map>, rows);
            AddEntry(table, key, std::move(inner));
        }
    }
    return table;
}

template <class Map>
Map Parse(const std::string& tableName) {
    return ParseText<Map>(GetTextString(tableName), tableName);
}

}  // namespace GameFramework::Data::LuaConfigParser
