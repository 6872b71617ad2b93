/*
 * Reads authored values into reflected members, and copies such members between objects. Assign
 * finds each named field and calls the operation stored for its type, which may end in a Read
 * overload below or, for a nested record, come back to Assign. The readers throw a FormatError for
 * a value of the wrong shape, and Assign adds the field's name as the error passes. Members are
 * reached by raw address, so the object must outlive its Fields.
 */
#include "engine/scene/Fields.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/Text.h"

namespace Engine {

std::optional<Field> Fields::Find(std::string_view path) const {
    const size_t dot = path.find('.');
    const auto field = std::ranges::find(m_fields, path.substr(0, dot), &Field::name);
    if (field == m_fields.end()) return std::nullopt;
    if (dot == std::string_view::npos) return *field;
    // Descends one record per dot: "a.b.c" looks up "a" here, then "b.c" among its members. A
    // member that is no record lists none, so a longer path finds nothing.
    return field->operations->members(field->address).Find(path.substr(dot + 1));
}

void Fields::Assign(const Value& record, ReferenceResolver* resolver) const {
    for (const auto& [name, value] : record.AsRecord()) {
        try {
            const std::optional<Field> field = Find(name);
            if (!field) throw FormatError("no such field");
            field->operations->assign(field->address, value, {resolver, field->enumNames});
        } catch (const FormatError& error) {
            // Each level puts its name in front, so an unknown "g" inside "light" reads "light: g:
            // no such field". Fields assigned before the failure keep their new values.
            throw FormatError(fmt::format("{}: {}", name, error.what()));
        }
    }
}

void Fields::CopyFrom(const Fields& source, const EntityCopies& copies) const {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        // Fields are paired by position, not by name, so both objects must list the same members
        // in the same order.
        m_fields[i].operations->copy(m_fields[i].address, source.m_fields.at(i).address, copies);
    }
}

namespace Reflection {
namespace {

/// `fewest` to `most` numbers; those that are left out are `rest`.
Vector4 ReadNumbers(const Value& value, size_t fewest, size_t most, float rest = 0) {
    // Every element starts as the filler, so a short list leaves the tail at that value.
    Vector4 numbers(rest);
    for (int i = 0; const Value& number : ReadList(value, fewest, most)) numbers[i++] = number.AsFloat();
    return numbers;
}

WrapMode ReadWrapMode(const Value* value) {
    return value ? static_cast<WrapMode>(ReadEnum(*value, "Clamp Loop PingPong")) : WrapMode::Clamp;
}

const Value& Member(const Value& record, std::string_view name) {
    if (const Value* member = record.Find(name)) return *member;
    throw FormatError(fmt::format("expected a record with \"{}\"", name));
}

}  // namespace

const Value::List& ReadList(const Value& value, size_t fewest, size_t most) {
    const Value::List& list = value.AsList();
    if (list.size() >= fewest && list.size() <= most) return list;
    // Names the limit that was broken: for 3 to 4 elements, a list of 2 reports 3 and a list of 5
    // reports 4.
    throw FormatError(fmt::format("expected {} elements, found {}", list.size() < fewest ? fewest : most, list.size()));
}

int64_t ReadEnum(const Value& value, std::string_view names) {
    // Without names there is nothing to check against, so a plain number passes as it is.
    if (names.empty()) return value.AsInteger();
    int64_t number = 0;
    for (const std::string& entry : Text::Split(names, ' ')) {
        const std::vector<std::string> parts = Text::Split(entry, '=');
        // An explicit number restarts the count: "Off Low=5 High" gives 0, 5 and 6. An authored 3
        // matches none of them and is refused.
        if (parts.size() > 1) number = Text::Parse<int64_t>(parts[1]).value();
        if (value.IsText() ? Text::EqualsIgnoreCase(parts[0], value.AsText()) : number == value.AsInteger())
            return number;
        ++number;
    }
    throw FormatError(fmt::format("expected one of: {}", names));
}

ReferenceResolver& ResolverOf(const FieldContext& context) {
    if (!context.resolver) throw FormatError("a reference cannot stand here");
    return *context.resolver;
}

void Read(bool& member, const Value& value) {
    member = value.AsBool();
}

void Read(float& member, const Value& value) {
    member = value.AsFloat();
}

void Read(double& member, const Value& value) {
    member = value.AsNumber();
}

void Read(std::string& member, const Value& value) {
    member = value.AsText();
}

void Read(Vector2& member, const Value& value) {
    member = Vector2(ReadNumbers(value, 2, 2));
}

void Read(Vector3& member, const Value& value) {
    member = Vector3(ReadNumbers(value, 3, 3));
}

void Read(Vector4& member, const Value& value) {
    member = ReadNumbers(value, 4, 4);
}

void Read(Vector2Int& member, const Value& value) {
    const Value::List& list = ReadList(value, 2, 2);
    // Narrow throws for a number that an int cannot hold, rather than wrapping it.
    member = {Narrow<int>(list[0].AsInteger()), Narrow<int>(list[1].AsInteger())};
}

void Read(Quaternion& member, const Value& value) {
    const Vector4 n = ReadNumbers(value, 3, 4);
    // Three numbers are Euler angles. Four are x, y, z, w, while the constructor takes w first;
    // normalizing keeps a roughly typed one a pure rotation.
    member = value.AsList().size() == 3 ? Math::FromEuler(Vector3(n)) : glm::normalize(Quaternion(n.w, n.x, n.y, n.z));
}

void Read(Color& member, const Value& value) {
    // A colour without alpha is opaque, since the filler is 1. Only the text branch can come back
    // empty, so the error below may quote the text.
    const auto color = value.IsText() ? Color::FromHtml(value.AsText()) : Color(ReadNumbers(value, 3, 4, 1));
    if (!color) throw FormatError(fmt::format("\"{}\" is no colour", value.AsText()));
    member = *color;
}

void Read(Color32& member, const Value& value) {
    Color color;
    Read(color, value);
    member = color.ToColor32();
}

void Read(Rect& member, const Value& value) {
    const Vector4 n = ReadNumbers(value, 4, 4);
    member = {n.x, n.y, n.z, n.w};
}

void Read(Matrix4& member, const Value& value) {
    const Value::List& list = ReadList(value, 16, 16);
    for (int row = 0; row < 4; ++row) {
        // The list runs row by row but the matrix is indexed by column first: element 7 is row 1,
        // column 3, and lands in member[3][1].
        for (int column = 0; column < 4; ++column) member[column][row] = list[row * 4 + column].AsFloat();
    }
}

void Read(Bounds& member, const Value& value) {
    member = Bounds::FromSize(Vector3(ReadNumbers(Member(value, "center"), 3, 3)),
                              Vector3(ReadNumbers(Member(value, "size"), 3, 3)));
}

void Read(Curve& member, const Value& value) {
    std::vector<CurveKey> keys;
    // Takes a bare list of keys, or a record that holds them under "keys".
    for (const Value& key : (value.IsRecord() ? Member(value, "keys") : value).AsList()) {
        // A key of just time and value gets zero for both tangents.
        const Vector4 n = ReadNumbers(key, 2, 4);
        keys.push_back({n.x, n.y, n.z, n.w});
    }
    member = Curve(std::move(keys), ReadWrapMode(value.Find("before")), ReadWrapMode(value.Find("after")));
}

void Read(Gradient& member, const Value& value) {
    std::vector<GradientKey> keys;
    for (const Value& key : value.AsList()) {
        const Value::List& pair = ReadList(key, 2, 2);
        keys.push_back({pair[0].AsFloat()});
        // The colour goes through its own reader, so a key takes text or numbers.
        Read(keys.back().color, pair[1]);
    }
    member = Gradient(std::move(keys));
}

void Read(Value& member, const Value& value) {
    member = value;
}

}  // namespace Reflection
}  // namespace Engine
