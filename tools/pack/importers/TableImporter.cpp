// Configuration tables: Lua row files -> data tables -> the export -> table files. See docs/tables.md.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "client/data/luatables/LuaCellReaders.h"
#include "client/data/tables/MSPConfigManager.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/base/Text.h"
#include "engine/script/LuaState.h"
#include "tools/pack/EmbeddedScripts.h"
#include "tools/pack/Importer.h"

namespace Pack {
namespace {

using namespace GameFramework::Data;
using Engine::Script::LuaValue;

// The scanner takes a cell that it cannot read from the row before, silently. So each cell is checked as it is written.

std::string Cell(const LuaValue& value, const bool&) {
    // A missing cell is let through. The second parameter is unused; its type alone picks the
    // overload for the column.
    if (!value.IsNil() && !value.IsBool()) throw std::invalid_argument("must be true or false");
    return value.ToBool() ? "true" : "false";
}

// Serves the whole-number columns; a bool column prefers the plain function above, though bool is
// integral too.
template <std::integral T>
std::string Cell(const LuaValue& value, const T&) {
    // Anything that is neither missing nor a number becomes NAN, which is unequal to itself and so
    // fails the first test below. A missing cell counts as 0.
    const double number = value.IsNil() ? 0 : value.IsNumber() ? value.ToNumber() : NAN;
    // 7.5 fails because its floor is 7. For an unsigned column the minimum is 0, so -1 fails.
    // Infinity equals its own floor but fails a range test.
    if (number != std::floor(number) || number < std::numeric_limits<T>::min() || number > INT32_MAX) {
        throw std::invalid_argument("must be a whole number that fits its column");
    }
    // The value is whole by now, so the cast loses nothing and 7.0 is written as "7", without a
    // decimal point.
    return std::to_string(static_cast<std::int64_t>(number));
}

std::string Cell(const LuaValue& value, const std::optional<std::string>&) {
    if (!value.IsNil() && !value.IsText() && !value.IsNumber()) throw std::invalid_argument("must be a text");
    const std::string text = value.ToText();
    // The text is written between quotes with no escaping, so characters that would end the cell
    // or the row have to be refused.
    if (text.find_first_of("\"\\{}\r\n") != text.npos) {
        throw std::invalid_argument("cannot hold a quote, a backslash, a brace or a line break");
    }
    return '"' + text + '"';
}

/// Writes one data table from the rows of any number of files. A row's key is its first column.
template <class Row>
class TableWriter {
public:
    // Each file runs in a Lua state of its own, so globals set by one cannot reach the next. Keys
    // and rows gather in the writer across files.
    void AddFile(Import& import, const std::string& path) {
        try {
            Engine::Script::LuaState lua(std::make_shared<Engine::Script::LuaFileUtils>());
            // The embedded script yields a function that takes a row and the column names and
            // returns the names that do not belong.
            const Engine::Script::LuaFunction strayMember =
                lua.DoString(Engine::EmbeddedText(EmbeddedScripts(), "importers/CheckColumns.lua")).at(0).ToFunction();
            const Engine::Script::LuaValues results = lua.DoString(import.ReadText(path), path);
            if (results.empty() || !results[0].ToTable()) throw std::invalid_argument("must return a list of rows");
            for (const LuaValue& row : results[0].ToTable().Elements()) {
                // The first stray name throws, so the body runs once at most. Without this check a
                // misspelled column would be dropped, as AddRow looks up known names only.
                for (const LuaValue& name : strayMember(row, LuaValue::Array(Row::kFieldNames))) {
                    throw std::invalid_argument("the table has no column " + name.ToText());
                }
                AddRow(row.ToTable(), path);
            }
        } catch (const std::exception& error) {
            // The path is added here, so the code above and AddRow need only say what is wrong.
            throw ContentError(path, error.what());
        }
    }

    // Doubled braces print as single ones. The result is six blocks: the row count, the quoted
    // column names, the rows, two empty blocks, and the map from key to row number.
    std::string Text() const {
        return fmt::format("return {{{{\n{},\n}},\n{{\n\"{}\",\n}},\n{{\n{}}},\n{{\n}},\n{{\n}},\n{{\n{}\n}}}}\n",
                           m_keys.size(), fmt::join(Row::kFieldNames, "\",\""), m_rows, m_hash);
    }

private:
    void AddRow(const Engine::Script::LuaTable& row, const std::string& path) {
        std::vector<std::string> cells;
        // Walking the declared names puts the cells in column order, whatever order the Lua row
        // was written in.
        for (const std::string_view column : Row::kFieldNames) {
            try {
                // The prototype's values are never used; its field types choose the Cell overload.
                const Row prototype;
                VisitField(prototype, column,
                           [&](const auto& field) { cells.push_back(Cell(row.Get(column), field)); });
            } catch (const std::invalid_argument& error) {
                throw std::invalid_argument(fmt::format("{} {}", column, error.what()));
            }
        }
        // The key is already in written form, so a text key carries its quotes into m_hash as
        // well.
        const std::string& key = cells.front();
        // These characters shape the entries of m_hash, such as [10]=1, and a key that held them
        // would blur where it ends.
        if (key.find_first_of("[],=") != key.npos) throw std::invalid_argument("no key can hold [ ] , or =: " + key);
        // m_keys spans all files of the table, so a duplicate is found across files and the error
        // can name the file that came first.
        if (const auto [first, added] = m_keys.emplace(key, path); !added) {
            throw std::invalid_argument(fmt::format("the key {} is taken by {}", key, first->second));
        }
        m_rows += fmt::format("{{{},}},\n", fmt::join(cells, ","));
        // Each row adds exactly one key, so after the emplace the size is the row's position
        // counted from 1. Keys 10 and then 20 give "[10]=1,[20]=2,".
        m_hash += fmt::format("[{}]={},", key, m_keys.size());
    }

    std::map<std::string, std::string> m_keys;  ///< The file that each came from.
    // Rows stay in the order they were added, not in key order; the numbers in m_hash depend on
    // that.
    std::string m_rows;
    std::string m_hash;
};

/// "NAME.lua" as an exporter wrote it, or else the one that the row files below "NAME/" make up.
std::string DataTable(Import& import, const std::string& folder, const std::string& name) {
    const std::vector<std::string> rowFiles = import.Below(folder + name + "/");
    if (const std::string exported = folder + name + ".lua"; import.Exists(exported)) {
        // A table has one source; with both present there is no telling which should count.
        if (!rowFiles.empty()) throw ContentError(exported, "the table also has row files");
        return import.ReadText(exported);
    }
    std::string text;
    // Only the type of the named field matters here: it leads to the row type for the writer. With
    // no row files the text is a valid table of 0 rows.
    const MSPConfigs tables;
    VisitField(tables, name, [&]<class Table>(const Table&) {
        TableWriter<typename Table::Map::mapped_type> writer;
        for (const std::string& path : rowFiles) writer.AddFile(import, path);
        text = writer.Text();
    });
    return text;
}

void ImportTables(Import& import) {
    const std::string folder = import.Path().substr(0, import.Path().rfind('/') + 1);
    for (const std::string& path : import.Below(folder)) {
        // Takes the name up to the first slash or dot below the folder, so "Item.lua" and
        // "Item/a.lua" both give "Item".
        const std::string name = path.substr(folder.size(), path.find_first_of("/.", folder.size()) - folder.size());
        // Tables are fetched by their known names only, so without this a misspelled file or
        // folder would go unnoticed. The export file itself is exempt.
        if (path != import.Path() && std::ranges::count(MSPConfigs::kFieldNames, name) == 0) {
            throw ContentError(path, "no configuration table is named " + name);
        }
    }

    // Holds the exported files until the loop at the end has read them back.
    const Engine::TemporaryFolder output;
    std::string current;
    try {
        // The manager asks for each table's text by name through the callback. Assigning current
        // inside the argument records which table was being read if parsing fails.
        MSPConfigManager::GetInstance().Deserialize(
            output.Path(), {}, {}, [&](const std::string& name) { return DataTable(import, folder, current = name); });
    } catch (const LuaConfigParser::ParseError& error) {
        // A table made of row files is reported under this ".lua" name too, though no such file
        // exists then.
        throw ContentError(folder + current + ".lua", error.what());
    }

    for (const std::string_view table : MSPConfigs::kFieldNames) {
        const std::string name(table);
        // value() throws when the export left no file for a table, so a missing one stops the
        // import.
        const Engine::Bytes file = Engine::File::ReadBytes(output / (name + ".txt")).value();
        // Tables with a special path go there in the built-in bundle; each of the others gets its
        // own bundle.
        const auto special = MSPConfigManager::DefaultSpecialPath.find(name);
        if (special != MSPConfigManager::DefaultSpecialPath.end()) {
            import.AddText((special->second / (name + ".txt")).string(), file, Engine::BuiltInResources::kBundleName);
        } else {
            import.AddText("Assets/ResourcesAssets/Config/MSP/" + name + ".txt", file, "config/msp/" + name);
        }
    }
}

const Importer kTables({"/tables.export"}, ImportTables);

}  // namespace
}  // namespace Pack
