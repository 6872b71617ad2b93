#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/script/LuaReference.h"
#include "engine/script/ObjectReference.h"

namespace Engine::Script {

class LuaFunction;
class LuaTable;
class LuaValue;

using LuaValues = std::vector<LuaValue>;

/// Any value that can cross between the host and the scripts. Cheap to make from whatever is to be passed:
///
///     lua.Call("GameEvent.OnEvent", {eventId, "text", position, object});
///
/// Enumerations become plain numbers, 64-bit integers stay exact, and bytes become a Lua string.
class LuaValue {
public:
    /// Host values that become a new Lua sequence each time they are pushed.
    using Sequence = std::shared_ptr<const LuaValues>;
    using Storage = std::variant<std::monostate, bool, double, int64_t, std::string, Vector2, Vector3, Vector4,
                                 Quaternion, Color, ObjectReference, LuaReference, Sequence>;

    LuaValue();
    LuaValue(std::nullptr_t);
    LuaValue(double number) : m_storage(std::in_place_type<double>, number) {}
    LuaValue(int64_t integer);
    LuaValue(const char* text) : m_storage(text ? Storage(std::in_place_type<std::string>, text) : Storage()) {}
    LuaValue(std::string_view text);
    LuaValue(std::string text);
    LuaValue(ByteSpan bytes);
    LuaValue(const Bytes& bytes);
    LuaValue(const Vector2& vector);
    LuaValue(const Vector3& vector);
    LuaValue(const Vector4& vector);
    LuaValue(const Quaternion& rotation);
    LuaValue(const Color& color);
    LuaValue(ObjectReference object);
    LuaValue(LuaReference reference);

    template <std::same_as<bool> T>
    LuaValue(T flag) : m_storage(flag) {}

    template <class T>
    requires(std::is_enum_v<T> || std::is_arithmetic_v<T>) && (!std::same_as<T, bool>)LuaValue(T number)
        : LuaValue(static_cast<std::conditional_t<std::is_integral_v<T> && sizeof(T) == 8, int64_t, double>>(number)) {}

    template <class T>
    LuaValue(const Handle<T>& object) : LuaValue(ObjectReference(object)) {}
    template <class T>
    LuaValue(const std::shared_ptr<T>& object) : LuaValue(ObjectReference(object)) {}
    template <std::derived_from<Object> T>
    LuaValue(T* object) : LuaValue(ObjectReference(object)) {}
    template <class T>
    LuaValue(const std::optional<T>& value) : LuaValue(value ? LuaValue(*value) : LuaValue()) {}

    /// A Lua sequence of the elements of a range.
    template <class Range>
    static LuaValue Array(const Range& range) {
        return FromSequence(LuaValues(std::begin(range), std::end(range)));
    }

    LuaValue(const LuaValue&);
    LuaValue(LuaValue&&) noexcept;
    LuaValue& operator=(const LuaValue&);
    LuaValue& operator=(LuaValue&&) noexcept;
    ~LuaValue() = default;

    bool IsNil() const { return Is<std::monostate>(); }
    bool IsBool() const { return Is<bool>(); }
    bool IsNumber() const { return Is<double>(); }
    bool IsText() const { return Is<std::string>(); }

    /// Tests for, and gets, one of the alternatives of `Storage`.
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(m_storage);
    }
    template <class T>
    const T* As() const {
        return std::get_if<T>(&m_storage);
    }

    /// Lua's truth: false only for nil and false.
    bool ToBool() const;

    /// Nil is 0, a boolean 0 or 1, and a text is parsed. Anything else throws, as does an integer out of range.
    /// The integer forms round to the nearest, halves to even.
    double ToNumber() const;
    int32_t ToInt() const;
    int64_t ToInt64() const;

    /// The text that Lua's `tostring` would give, except that nil gives the empty text.
    std::string ToText() const;

    /// Empty unless the value is of that kind.
    LuaFunction ToFunction() const;
    LuaTable ToTable() const;
    ObjectReference ToObject() const;

    /// Plain values compare by content; objects, tables and functions by identity.
    bool operator==(const LuaValue& other) const;

    const Storage& Stored() const { return m_storage; }

private:
    static LuaValue FromSequence(LuaValues values);

    Storage m_storage;
};

/// The arguments of one call: a braced list or a vector. It does not own them, so use it only as a parameter.
class LuaArguments : public std::span<const LuaValue> {
public:
    using span::span;
    LuaArguments(std::initializer_list<LuaValue> values) : span(values.begin(), values.size()) {}
};

}  // namespace Engine::Script
