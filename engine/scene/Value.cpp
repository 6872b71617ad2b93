#include "engine/scene/Value.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/ByteReader.h"
#include "engine/base/ByteWriter.h"

namespace Engine {
namespace {

/// The stored tag, in the order of the variant's alternatives.
enum class Kind { Null, Bool, Integer, Real, Text, List, Record };

constexpr const char* kKindNames[] = {"nothing", "true or false", "a whole number", "a number",
                                      "a text",  "a list",        "a record"};
/// An object of a template's tree nests two levels below its parent (itself, and its parent's list of children), and
/// trees may be as deep as the scene records allow, 256 objects; what a component's fields hold nests below that.
constexpr int kDeepestNesting = 2 * 256 + 64;
/// The fewest bytes that a stored value takes (its kind), and a record's member (its name's length, and a value).
constexpr size_t kSmallestValue = 1;
constexpr size_t kSmallestMember = 4 + kSmallestValue;
/// Lists and records take room for this many at once, and grow beyond it as they are read.
constexpr size_t kReservedAtMost = 256;
constexpr double kGreatestExactInteger = 0x1p53;

}  // namespace

template <class T>
const T& Value::Get(const char* expected) const {
    if (const T* value = std::get_if<T>(&m_data)) return *value;
    throw FormatError(fmt::format("expected {}, found {}", expected, kKindNames[m_data.index()]));
}

bool Value::AsBool() const {
    return Get<bool>("true or false");
}

int64_t Value::AsInteger() const {
    const double* real = std::get_if<double>(&m_data);
    if (real && std::abs(*real) <= kGreatestExactInteger && *real == std::trunc(*real)) {
        return static_cast<int64_t>(*real);
    }
    return Get<int64_t>("a whole number");
}

double Value::AsNumber() const {
    return IsInteger() ? static_cast<double>(AsInteger()) : Get<double>("a number");
}

const std::string& Value::AsText() const {
    return Get<std::string>("a text");
}

const Value::List& Value::AsList() const {
    return Get<List>("a list");
}

const Value::Record& Value::AsRecord() const {
    return Get<Record>("a record");
}

const Value* Value::Find(std::string_view name) const {
    if (!IsRecord()) return nullptr;
    for (const auto& [key, value] : AsRecord()) {
        if (key == name) return &value;
    }
    return nullptr;
}

const Value& Value::operator[](std::string_view name) const {
    static const Value null;
    const Value* member = Find(name);
    return member ? *member : null;
}

std::span<const Value> Value::Items() const {
    if (IsList()) return AsList();
    return {this, IsNull() ? 0u : 1u};
}

const Value::Record& Value::Members() const {
    static const Record none;
    return IsNull() ? none : AsRecord();
}

bool Value::operator==(const Value& other) const {
    return m_data == other.m_data;
}

void Value::Write(ByteWriter& writer) const {
    const auto kind = static_cast<Kind>(m_data.index());
    writer.WriteEnum(kind);
    switch (kind) {
        case Kind::Null:
            return;
        case Kind::Bool:
            return writer.Write(AsBool());
        case Kind::Integer:
            return writer.Write(AsInteger());
        case Kind::Real:
            return writer.Write(AsNumber());
        case Kind::Text:
            return writer.WriteText(AsText());
        case Kind::List:
            writer.WriteCount(AsList().size());
            for (const Value& element : AsList()) element.Write(writer);
            return;
        case Kind::Record:
            writer.WriteCount(AsRecord().size());
            for (const auto& [name, member] : AsRecord()) {
                writer.WriteText(name);
                member.Write(writer);
            }
            return;
    }
}

Value Value::Read(ByteReader& reader, int depth) {
    if (depth > kDeepestNesting) throw FormatError("values are nested too deeply");
    switch (reader.ReadEnum(Kind::Record)) {
        case Kind::Null:
            break;
        case Kind::Bool:
            return reader.Read<bool>();
        case Kind::Integer:
            return reader.Read<int64_t>();
        case Kind::Real:
            return reader.Read<double>();
        case Kind::Text:
            return reader.ReadText();
        case Kind::List: {
            List list;
            const size_t count = reader.ReadCount(kSmallestValue);
            list.reserve(std::min(count, kReservedAtMost));
            for (size_t left = count; left > 0; --left) list.push_back(Read(reader, depth + 1));
            return list;
        }
        case Kind::Record: {
            Record record;
            const size_t count = reader.ReadCount(kSmallestMember);
            record.reserve(std::min(count, kReservedAtMost));
            for (size_t left = count; left > 0; --left) {
                std::string name = reader.ReadText();
                record.emplace_back(std::move(name), Read(reader, depth + 1));
            }
            return record;
        }
    }
    return {};
}

}  // namespace Engine
