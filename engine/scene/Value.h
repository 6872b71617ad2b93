#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

class ByteReader;
class ByteWriter;

/// Authored data of any shape, as JSON has it: what templates and data assets set fields from, and what a message
/// carries. The `As` functions throw `FormatError` when it is of another kind.
class Value {
public:
    using List = std::vector<Value>;
    /// In authored order.
    using Record = std::vector<std::pair<std::string, Value>>;

    Value() = default;
    template <std::same_as<bool> Bool>
    Value(Bool value) : m_data(value) {}
    Value(int value) : m_data(int64_t{value}) {}
    Value(int64_t value) : m_data(value) {}
    Value(double value) : m_data(value) {}
    Value(const char* value) : m_data(std::string(value)) {}
    Value(std::string value) : m_data(std::move(value)) {}
    Value(List value) : m_data(std::move(value)) {}
    Value(Record value) : m_data(std::move(value)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_data); }
    bool IsBool() const { return std::holds_alternative<bool>(m_data); }
    bool IsInteger() const { return std::holds_alternative<int64_t>(m_data); }
    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(m_data); }
    bool IsText() const { return std::holds_alternative<std::string>(m_data); }
    bool IsList() const { return std::holds_alternative<List>(m_data); }
    bool IsRecord() const { return std::holds_alternative<Record>(m_data); }

    bool AsBool() const;
    /// Also for a real number that is whole.
    int64_t AsInteger() const;
    double AsNumber() const;
    float AsFloat() const { return static_cast<float>(AsNumber()); }
    const std::string& AsText() const;
    const List& AsList() const;
    const Record& AsRecord() const;

    /// A record's member; null when it has none of that name, or this is no record.
    const Value* Find(std::string_view name) const;
    /// The same, with the null value for a missing member.
    const Value& operator[](std::string_view name) const;
    /// For optional parts. Null has no items and no members, and what is no list is its own only item.
    std::span<const Value> Items() const;
    const Record& Members() const;

    void Write(ByteWriter& writer) const;
    /// Throws `FormatError` for damaged or too deeply nested data.
    static Value Read(ByteReader& reader) { return Read(reader, 0); }

    bool operator==(const Value& other) const;

private:
    static Value Read(ByteReader& reader, int depth);
    template <class T>
    const T& Get(const char* expected) const;

    std::variant<std::monostate, bool, int64_t, double, std::string, List, Record> m_data;
};

}  // namespace Engine
