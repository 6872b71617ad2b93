/*
 * Wraps a JSON document so that each value knows its file and its path. `Parse` makes the root,
 * and `Child` derives members and elements that share the document and extend the path. The typed
 * readers test the value through `Expect`, which throws a `ContentError` naming the place. An
 * absent field is a null, so lookups can be chained through it and fail only where a value is
 * demanded.
 */
#include "tools/pack/JsonField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "tools/pack/ContentError.h"

namespace Pack {

namespace {

using nlohmann::ordered_json;

Engine::Value Convert(const ordered_json& json) {
    if (json.is_boolean()) return json.get<bool>();
    // Integers are tested first because `is_number` holds for them too, and they would end up as
    // doubles.
    if (json.is_number_integer()) return json.get<int64_t>();
    if (json.is_number()) return json.get<double>();
    if (json.is_string()) return json.get<std::string>();
    if (json.is_array()) {
        Engine::Value::List list;
        for (const ordered_json& element : json) list.push_back(Convert(element));
        return list;
    }
    if (json.is_null()) return {};
    Engine::Value::Record record;
    for (const auto& member : json.items()) record.emplace_back(member.key(), Convert(member.value()));
    return record;
}

}  // namespace

JsonField JsonField::Parse(std::string_view text, const std::string& file) {
    try {
        // The arguments after the text mean no callback, errors thrown as exceptions, and comments
        // skipped.
        return {ordered_json::parse(text, nullptr, true, true), file};
    } catch (const ordered_json::exception& error) {
        const std::string what = error.what();
        // Drops the library's "[json.exception...] " tag and keeps the readable part.
        throw ContentError(file, what.substr(what.find("] ") + 2));
    }
}

JsonField::JsonField(ordered_json value, const std::string& file)
    : m_value(std::make_shared<const ordered_json>(std::move(value))), m_file(file) {}

JsonField::operator bool() const {
    return !m_value->is_null();
}
bool JsonField::IsText() const {
    return m_value->is_string();
}
bool JsonField::IsNumber() const {
    return m_value->is_number();
}
bool JsonField::IsBool() const {
    return m_value->is_boolean();
}
bool JsonField::IsList() const {
    return m_value->is_array();
}
bool JsonField::IsObject() const {
    return m_value->is_object();
}

// The pointer shares ownership of the document but points at `value`, so nothing is copied and a
// child may outlive its parent. `value` must lie in that document or be static.
JsonField JsonField::Child(const ordered_json& value, std::string path, std::string_view key) const {
    JsonField child = *this;
    child.m_value = {m_value, &value};
    child.m_path = std::move(path);
    child.m_key = key;
    return child;
}

JsonField JsonField::operator[](std::string_view key) const {
    // Static, so that fields pointing at it stay valid.
    static const ordered_json absent;
    Expect(!*this || IsObject(), "an object");
    const auto found = m_value->find(std::string(key));
    return Child(found == m_value->end() ? absent : *found,
                 fmt::format("{}{}{}", m_path, m_path.empty() ? "" : ".", key), key);
}

std::vector<JsonField> JsonField::Elements() const {
    Expect(!*this || IsList(), "a list");
    std::vector<JsonField> elements;
    // The size before the push is the element's index, so the first one reads "layers[0]".
    for (const ordered_json& element : *m_value)
        elements.push_back(Child(element, fmt::format("{}[{}]", m_path, elements.size())));
    return elements;
}

std::vector<JsonField> JsonField::Members() const {
    Expect(!*this || IsObject(), "an object");
    std::vector<JsonField> members;
    // Goes through `operator[]`, which gives each member its path and key.
    for (const auto& member : m_value->items()) members.push_back((*this)[member.key()]);
    return members;
}

void JsonField::Allow(std::initializer_list<std::string_view> keys) const {
    for (const JsonField& member : Members())
        if (std::ranges::find(keys, member.Key()) == keys.end())
            member.Fail(fmt::format("unknown field; the known ones are {}", fmt::join(keys, ", ")));
}

std::string JsonField::Text() const {
    Expect(IsText(), "a text");
    return m_value->get<std::string>();
}

bool JsonField::Bool() const {
    Expect(IsBool(), "true or false");
    return m_value->get<bool>();
}

double JsonField::Double() const {
    Expect(IsNumber(), "a number");
    return m_value->get<double>();
}

float JsonField::Float() const {
    // Checked before the cast, as a double such as 1e39 has no float value to convert to.
    Expect(std::abs(Double()) <= std::numeric_limits<float>::max(), "a smaller number");
    return static_cast<float>(Double());
}

// A number written as 3.0 is refused, since it is parsed as a float. The type is tested first, so
// a text gets this message and not the one from `Double`. A double holds every 32-bit integer
// exactly, so the bounds compare correctly.
int JsonField::Int() const {
    Expect(m_value->is_number_integer() && Double() >= std::numeric_limits<int>::min() &&
               Double() <= std::numeric_limits<int>::max(),
           "a whole number of 32 bits");
    return m_value->get<int>();
}

// The fallback must lie in the range as well.
int JsonField::IntBetween(int lowest, int highest, int fallback) const {
    const int value = Int(fallback);
    Expect(value >= lowest && value <= highest, fmt::format("a whole number from {} to {}", lowest, highest));
    return value;
}

// The match is exact, case included: "b" among "a", "b" and "c" gives 1.
int JsonField::Choice(std::initializer_list<std::string_view> names, int fallback) const {
    if (!*this) return fallback;
    const auto found = std::ranges::find(names, Text());
    Expect(found != names.end(), fmt::format("one of {}", fmt::join(names, ", ")));
    return static_cast<int>(found - names.begin());
}

std::vector<float> JsonField::Floats(size_t count) const {
    Expect(IsList() && m_value->size() == count, fmt::format("a list of {} numbers", count));
    std::vector<float> numbers;
    for (const JsonField& element : Elements()) numbers.push_back(element.Float());
    return numbers;
}

Engine::Vector2 JsonField::Vector2(const Engine::Vector2& fallback) const {
    if (!*this) return fallback;
    const auto numbers = Floats(2);
    return {numbers[0], numbers[1]};
}

Engine::Vector3 JsonField::Vector3(const Engine::Vector3& fallback) const {
    if (!*this) return fallback;
    const auto numbers = Floats(3);
    return {numbers[0], numbers[1], numbers[2]};
}

Engine::Vector4 JsonField::Vector4() const {
    if (IsNumber()) return {Float(), 0, 0, 0};
    if (IsText()) return Color().ToVector();
    // The clamp turns a wrong length into the nearest allowed count, which `Floats` then refuses:
    // five numbers fail as "a list of 4 numbers". A list of 1 and 2 passes, and becomes 1, 2, 0,
    // 0.
    auto numbers = Floats(std::clamp<size_t>(m_value->size(), 2, 4));
    numbers.resize(4);
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

Engine::Color JsonField::Color() const {
    if (!IsText()) {
        // Three numbers get an alpha of 1; any length but three or four fails against 4.
        auto numbers = Floats(m_value->size() == 3 ? 3 : 4);
        numbers.resize(4, 1);
        return {numbers[0], numbers[1], numbers[2], numbers[3]};
    }
    const auto color = Engine::Color::FromHtml(Text());
    Expect(color.has_value(), "a colour such as #3a76c4");
    return *color;
}

Engine::Value JsonField::ToValue() const {
    return Convert(*m_value);
}

// Gives "oak.json: layers[0].name", or the file alone for the root.
std::string JsonField::Where() const {
    return m_path.empty() ? m_file : m_file + ": " + m_path;
}

void JsonField::Fail(const std::string& what) const {
    throw ContentError(Where(), what);
}

void JsonField::Expect(bool holds, std::string_view what) const {
    // An absent field reads "missing; expected a text", one of the wrong type just "expected a
    // text".
    if (!holds) Fail(fmt::format("{}expected {}", *this ? "" : "missing; ", what));
}

}  // namespace Pack
