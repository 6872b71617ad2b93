#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/Value.h"

namespace Pack {

/// A place in a JSON source, which may be absent. It knows its file and its path, so every reader below throws a
/// ContentError that names both. The forms that take a fallback give it for an absent field. Cheap to copy.
class JsonField {
public:
    /// Comments are allowed.
    static JsonField Parse(std::string_view text, const std::string& file);
    JsonField(nlohmann::ordered_json value, const std::string& file);

    /// Whether the field is present and not null.
    explicit operator bool() const;
    bool IsText() const;
    bool IsNumber() const;
    bool IsBool() const;
    bool IsList() const;
    bool IsObject() const;

    JsonField operator[](std::string_view key) const;
    /// A list's elements, or an object's members in their written order; none when absent.
    std::vector<JsonField> Elements() const;
    std::vector<JsonField> Members() const;
    /// This member's name in its object.
    const std::string& Key() const { return m_key; }
    /// Refuses any other member, so that a misspelt one doesn't pass unnoticed.
    void Allow(std::initializer_list<std::string_view> keys) const;

    std::string Text() const;
    std::string Text(std::string_view fallback) const { return *this ? Text() : std::string(fallback); }
    bool Bool() const;
    bool Bool(bool fallback) const { return *this ? Bool() : fallback; }
    double Double() const;
    double Double(double fallback) const { return *this ? Double() : fallback; }
    float Float() const;
    float Float(float fallback) const { return *this ? Float() : fallback; }
    int Int() const;
    int Int(int fallback) const { return *this ? Int() : fallback; }
    int IntBetween(int lowest, int highest, int fallback) const;
    /// The position of the field's text among `names`.
    int Choice(std::initializer_list<std::string_view> names, int fallback = 0) const;

    /// A list of exactly so many numbers.
    std::vector<float> Floats(size_t count) const;
    Engine::Vector2 Vector2(const Engine::Vector2& fallback = Engine::Vector2(0.0f)) const;
    Engine::Vector3 Vector3(const Engine::Vector3& fallback = Engine::Vector3(0.0f)) const;
    /// A number (as x), a list of two to four numbers, or a colour "#rrggbb" or "#rrggbbaa". What is left out is 0.
    Engine::Vector4 Vector4() const;
    /// "#rrggbb", "#rrggbbaa", or a list of three or four numbers from 0 to 1.
    Engine::Color Color() const;

    /// The value itself; null when absent.
    const nlohmann::ordered_json& Json() const { return *m_value; }
    Engine::Value ToValue() const;
    /// "FILE: PATH", for messages.
    std::string Where() const;
    [[noreturn]] void Fail(const std::string& what) const;

private:
    JsonField Child(const nlohmann::ordered_json& value, std::string path, std::string_view key = {}) const;
    void Expect(bool holds, std::string_view what) const;

    std::shared_ptr<const nlohmann::ordered_json> m_value;  // Shares ownership of the whole document.
    std::string m_file;
    std::string m_path;
    std::string m_key;
};

}  // namespace Pack
