#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "client/data/records/Formatter.h"
#include "client/data/records/Record.h"
#include "engine/base/File.h"
#include "engine/base/OrderedMap.h"

namespace GameFramework::Data {

/// One configuration table: rows by key, in the order of the file.
/// The map is immutable and shared, so whoever took it keeps it when the table is loaded again.
template <class Key, Record Row>
struct ConfigTable {
    using Map = Engine::OrderedMap<Key, Row>;

    std::shared_ptr<const Map> dic;  ///< Null until the table is loaded.
    RECORD_FIELDS(Struct, dic)

    const std::shared_ptr<const Map>& GetDic() const { return dic; }

    /// The row under a key, or a row of zeros.
    Row GetId(const Key& key) const {
        if (!dic) return {};
        const auto entry = dic->find(key);
        return entry == dic->end() ? Row{} : entry->second;
    }

    std::vector<Row> GetDicValues() const {
        std::vector<Row> rows;
        if (!dic) return rows;
        rows.reserve(dic->size());
        for (const auto& [key, row] : *dic) rows.push_back(row);
        return rows;
    }

    /// Appends each row once for every one of `values` that its field equals.
    /// Throws std::invalid_argument when the rows have no field of that name and type.
    template <class T>
    void GetFilter(std::string_view fieldName, const std::vector<T>& values, std::vector<Row>& list) const {
        if (!dic) return;
        for (const auto& [key, row] : *dic) {
            bool comparable = false;
            VisitField(row, fieldName, [&]<class Field>(const Field& field) {
                if constexpr (std::is_same_v<Field, T> || std::is_same_v<Field, std::optional<T>>) {
                    comparable = true;
                    for (const T& value : values) {
                        if (field == value) list.push_back(row);
                    }
                }
            });
            if (!comparable) throw std::invalid_argument("no field of that type is named " + std::string(fieldName));
        }
    }

    /// Writes the table as its file holds it, replacing any file at `path`. Throws std::system_error.
    void Deserialize(const std::filesystem::path& path) const { Engine::File::Write(path, Serialize(*this)); }
};

}  // namespace GameFramework::Data
