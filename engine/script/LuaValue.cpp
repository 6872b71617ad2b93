#include "engine/script/LuaValue.h"

#include <charconv>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/script/LuaException.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaTable.h"
#include "engine/script/runtime/LuaCall.h"
#include "engine/script/runtime/Stack.h"

namespace Engine::Script {

namespace {

template <class Number>
std::optional<Number> Parse(std::string_view text) {
    Number number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end ? std::optional(number) : std::nullopt;
}

struct TextOf {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(double number) const { return fmt::format("{:.14g}", number); }
    std::string operator()(int64_t integer) const { return std::to_string(integer); }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(const Vector2& v) const { return Tuple({v.x, v.y}); }
    std::string operator()(const Vector3& v) const { return Tuple({v.x, v.y, v.z}); }
    std::string operator()(const Vector4& v) const { return Tuple({v.x, v.y, v.z, v.w}); }
    std::string operator()(const Quaternion& q) const { return Tuple({q.x, q.y, q.z, q.w}); }
    std::string operator()(const Color& c) const { return "RGBA" + Tuple({c.r, c.g, c.b, c.a}); }
    std::string operator()(const ObjectReference& object) const { return object.Describe(); }
    std::string operator()(const LuaValue::Sequence&) const { return "table"; }

    std::string operator()(const LuaReference& reference) const {
        LuaCall call(reference.Owner());
        if (!call) {
            return {};
        }
        reference.Push(call.Lua());
        return std::string(Stack::ReadText(call.Lua(), lua_gettop(call.Lua()), Strictness::Lenient));
    }

    static std::string Tuple(std::initializer_list<float> parts) { return fmt::format("({})", fmt::join(parts, ", ")); }
};

}  // namespace

LuaValue::LuaValue() = default;
LuaValue::LuaValue(std::nullptr_t) {}
LuaValue::LuaValue(int64_t integer) : m_storage(integer) {}
LuaValue::LuaValue(std::string_view text) : m_storage(std::in_place_type<std::string>, text) {}
LuaValue::LuaValue(std::string text) : m_storage(std::move(text)) {}
LuaValue::LuaValue(ByteSpan bytes) : LuaValue(AsText(bytes)) {}
LuaValue::LuaValue(const Bytes& bytes) : LuaValue(ByteSpan(bytes)) {}
LuaValue::LuaValue(const Vector2& vector) : m_storage(std::in_place_type<Vector2>, vector) {}
LuaValue::LuaValue(const Vector3& vector) : m_storage(std::in_place_type<Vector3>, vector) {}
LuaValue::LuaValue(const Vector4& vector) : m_storage(std::in_place_type<Vector4>, vector) {}
LuaValue::LuaValue(const Quaternion& rotation) : m_storage(std::in_place_type<Quaternion>, rotation) {}
LuaValue::LuaValue(const Color& color) : m_storage(std::in_place_type<Color>, color) {}

LuaValue::LuaValue(ObjectReference object) {
    if (object) {
        m_storage = std::move(object);
    }
}

LuaValue::LuaValue(LuaReference reference) {
    if (reference) {
        m_storage = std::move(reference);
    }
}

LuaValue::LuaValue(const LuaValue&) = default;
LuaValue::LuaValue(LuaValue&&) noexcept = default;
LuaValue& LuaValue::operator=(const LuaValue&) = default;
LuaValue& LuaValue::operator=(LuaValue&&) noexcept = default;

LuaValue LuaValue::FromSequence(LuaValues values) {
    LuaValue sequence;
    sequence.m_storage.emplace<Sequence>(std::make_shared<const LuaValues>(std::move(values)));
    return sequence;
}

bool LuaValue::ToBool() const {
    return IsBool() ? *As<bool>() : !IsNil();
}

double LuaValue::ToNumber() const {
    if (const auto* number = As<double>()) {
        return *number;
    }
    if (const auto* integer = As<int64_t>()) {
        return static_cast<double>(*integer);
    }
    if (IsNil() || IsBool()) {
        return ToBool() ? 1 : 0;
    }
    // Through its text, an enumeration value would give its name.
    if (const auto* reference = As<LuaReference>()) {
        if (LuaCall call(reference->Owner()); call) {
            reference->Push(call.Lua());
            if (const auto number = Stack::BoxedInteger(call.Lua(), -1)) {
                return static_cast<double>(*number);
            }
        }
    }
    if (const auto number = IsText() ? Parse<double>(*As<std::string>()) : std::nullopt) {
        return *number;
    }
    throw LuaException(fmt::format("'{}' is not a number", ToText()));
}

int32_t LuaValue::ToInt() const {
    const int64_t integer = ToInt64();
    if (!std::in_range<int32_t>(integer)) {
        throw LuaException(fmt::format("{} does not fit 32 bits", integer));
    }
    return static_cast<int32_t>(integer);
}

int64_t LuaValue::ToInt64() const {
    if (const auto* integer = As<int64_t>()) {
        return *integer;
    }
    if (const auto integer = IsText() ? Parse<int64_t>(*As<std::string>()) : std::nullopt) {
        return *integer;
    }
    if (const auto integer = Stack::Truncate(std::nearbyint(ToNumber()))) {
        return *integer;
    }
    throw LuaException(fmt::format("{} does not fit 64 bits", ToText()));
}

std::string LuaValue::ToText() const {
    return std::visit(TextOf{}, m_storage);
}

LuaFunction LuaValue::ToFunction() const {
    const auto* reference = As<LuaReference>();
    return reference && reference->IsFunction() ? LuaFunction(*reference) : LuaFunction();
}

LuaTable LuaValue::ToTable() const {
    const auto* reference = As<LuaReference>();
    return reference && reference->IsTable() ? LuaTable(*reference) : LuaTable();
}

ObjectReference LuaValue::ToObject() const {
    const auto* object = As<ObjectReference>();
    return object ? *object : ObjectReference();
}

bool LuaValue::operator==(const LuaValue& other) const {
    return m_storage == other.m_storage;
}

}  // namespace Engine::Script
