#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "client/data/records/Record.h"
#include "client/data/records/RecordReader.h"
#include "client/data/records/RecordWriter.h"
#include "engine/base/Bytes.h"
#include "engine/base/OrderedMap.h"

namespace GameFramework::Data {

/// Writes and reads one type. The specialisations below are the whole registry of what a data file can hold, so a
/// field of any other type fails to compile. `Read` expects a freshly constructed value.
///
/// Texts, lists, maps and class records may be stored as nil. That reads as the empty value, unless the field is a
/// `std::optional` or a `std::shared_ptr`, which tell the two apart.
template <class T>
struct Formatter;

/// Whether a data file can hold a `T`.
template <class T>
concept HasFormatter = requires {
    sizeof(Formatter<T>);
};

/// The look-up through which every read and write finds the formatter of a type. A type outside the registry has
/// none, and asking for one fails to compile.
struct GeneratedResolverGetFormatterHelper {
    template <HasFormatter T>
    static constexpr Formatter<T> GetFormatter() {
        return {};
    }
};

template <class T>
void WriteValue(RecordWriter& writer, const T& value) {
    GeneratedResolverGetFormatterHelper::GetFormatter<T>().Write(writer, value);
}

template <class T>
void ReadValue(RecordReader& reader, T& value) {
    GeneratedResolverGetFormatterHelper::GetFormatter<T>().Read(reader, value);
}

/// The whole document of one record.
template <Record T>
Engine::Bytes Serialize(const T& record) {
    RecordWriter writer;
    WriteValue(writer, record);
    return std::move(writer).Finish();
}

/// The record that a document starts with. Throws RecordError; no half-read record escapes.
template <Record T>
T Deserialize(Engine::ByteSpan document) {
    RecordReader reader(document);
    if (T::kForm == RecordForm::Class && reader.TakeNil()) throw RecordError("the document holds no record");
    T record;
    ReadValue(reader, record);
    return record;
}

template <>
struct Formatter<bool> {
    static void Write(RecordWriter& writer, bool value) { writer.WriteBool(value); }
    static void Read(RecordReader& reader, bool& value) { value = reader.ReadBool(); }
};

template <std::unsigned_integral T>
requires(sizeof(T) <= 4) struct Formatter<T> {
    static void Write(RecordWriter& writer, T value) { writer.WriteInteger(value); }
    static void Read(RecordReader& reader, T& value) { value = reader.ReadUnsigned<T>(); }
};

template <class T>
requires std::same_as<T, std::int32_t> || std::is_enum_v<T>
struct Formatter<T> {
    static void Write(RecordWriter& writer, T value) { writer.WriteInteger(static_cast<std::int32_t>(value)); }
    static void Read(RecordReader& reader, T& value) { value = static_cast<T>(reader.ReadInt()); }
};

template <>
struct Formatter<float> {
    static void Write(RecordWriter& writer, float value) { writer.WriteFloat(value); }
    static void Read(RecordReader& reader, float& value) { value = reader.ReadFloat(); }
};

template <>
struct Formatter<std::string> {
    static void Write(RecordWriter& writer, const std::string& text) { writer.WriteText(text); }

    static void Read(RecordReader& reader, std::string& text) {
        if (!reader.TakeNil()) text = reader.ReadText();
    }
};

template <class T>
struct Formatter<std::optional<T>> {
    static void Write(RecordWriter& writer, const std::optional<T>& value) {
        value ? WriteValue(writer, *value) : writer.WriteNil();
    }

    static void Read(RecordReader& reader, std::optional<T>& value) {
        if (!reader.TakeNil()) ReadValue(reader, value.emplace());
    }
};

template <class T>
struct Formatter<std::shared_ptr<const T>> {
    static void Write(RecordWriter& writer, const std::shared_ptr<const T>& value) {
        value ? WriteValue(writer, *value) : writer.WriteNil();
    }

    static void Read(RecordReader& reader, std::shared_ptr<const T>& value) {
        if (reader.TakeNil()) return;
        auto fresh = std::make_shared<T>();
        ReadValue(reader, *fresh);
        value = std::move(fresh);
    }
};

template <class T>
struct Formatter<std::vector<T>> {
    static void Write(RecordWriter& writer, const std::vector<T>& list) {
        writer.WriteArrayHeader(list.size());
        for (const T& element : list) WriteValue(writer, element);
    }

    /// A count is only known to fit the bytes left at one byte an element, so room is made for no more elements than
    /// the bytes left would fill in memory, and the list grows past that as elements arrive.
    static void Read(RecordReader& reader, std::vector<T>& list) {
        if (reader.TakeNil()) return;
        const std::uint32_t count = reader.ReadArrayHeader();
        list.clear();
        list.reserve(std::min<std::size_t>(count, reader.Remaining() / sizeof(T)));
        for (std::uint32_t i = 0; i < count; ++i) ReadValue(reader, list.emplace_back());
    }
};

template <class Key, class Value>
struct Formatter<Engine::OrderedMap<Key, Value>> {
    static void Write(RecordWriter& writer, const Engine::OrderedMap<Key, Value>& map) {
        writer.WriteMapHeader(map.size());
        for (const auto& [key, value] : map) {
            WriteValue(writer, key);
            WriteValue(writer, value);
        }
    }

    static void Read(RecordReader& reader, Engine::OrderedMap<Key, Value>& map) {
        if (reader.TakeNil()) return;
        const std::uint32_t count = reader.ReadMapHeader();
        map.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            Key key{};
            ReadValue(reader, key);
            const auto [entry, added] = map.try_emplace(std::move(key));
            if (!added) throw RecordError("a map holds the same key twice");
            ReadValue(reader, entry->second);
        }
    }
};

template <Record T>
struct Formatter<T> {
    static void Write(RecordWriter& writer, const T& record) {
        constexpr bool kNamed = T::kForm == RecordForm::Value;
        kNamed ? writer.WriteMapHeader(T::kFieldNames.size()) : writer.WriteArrayHeader(T::kFieldNames.size());

        std::size_t index = 0;
        const auto writeField = [&](const auto& field) {
            if (kNamed) writer.WriteText(T::kFieldNames[index++]);
            WriteValue(writer, field);
        };
        std::apply([&](const auto&... fields) { (writeField(fields), ...); }, record.Fields());
    }

    static void Read(RecordReader& reader, T& record) {
        if (reader.TakeNil()) {
            if (T::kForm != RecordForm::Class) throw RecordError("typecode is null, struct not supported");
        } else if constexpr (T::kForm == RecordForm::Value) {
            ReadByName(reader, record);
        } else {
            ReadByPosition(reader, record);
        }
    }

private:
    static void ReadByPosition(RecordReader& reader, T& record) {
        std::uint32_t left = reader.ReadArrayHeader();
        const auto readField = [&]<class Field>(Field& field) {
            if (left > 0) {
                --left;
                ReadValue(reader, field);
            } else {
                field = Field();  // Zero, even where the record's own default is something else.
            }
        };
        std::apply([&](auto&... fields) { (readField(fields), ...); }, record.Fields());
        for (; left > 0; --left) reader.Skip();
    }

    static void ReadByName(RecordReader& reader, T& record) {
        for (std::uint32_t left = reader.ReadMapHeader(); left > 0; --left) {
            if (!VisitField(record, reader.ReadText(), [&](auto& field) { ReadValue(reader, field); })) reader.Skip();
        }
    }
};

}  // namespace GameFramework::Data
