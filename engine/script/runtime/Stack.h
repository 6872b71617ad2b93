#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <luajit-2.1/lua.hpp>

#include "engine/script/LuaException.h"
#include "engine/script/LuaValue.h"
#include "engine/script/runtime/TypeDescriptor.h"

namespace Engine::Script {

/// Functions take what they are given; setters, array elements and the results of callbacks must be of the right type.
enum class Strictness : bool { Lenient, Strict };

/// Reading and pushing, for the binder's templates to call. Positions are absolute. A bad value throws `LuaException`.
///
/// Spread over StackPush.cpp (pushing) and StackRead.cpp (reading).
namespace Stack {

/// The working room that every operation here may assume.
constexpr int kSpareSlots = LUA_MINSTACK;

/// Makes room for so many values and the spare slots.
void Reserve(lua_State* lua, int count);

/// A value that doesn't fit where it stands: "bad argument #2 to 'Light' (number expected, got string)".
class ArgumentError : public LuaException {
public:
    ArgumentError(const std::string& what, std::string detail) : LuaException(what), m_detail(std::move(detail)) {}

    /// What is wrong, without where: "number expected, got string".
    const std::string& Detail() const { return m_detail; }

private:
    std::string m_detail;
};

/// Names the call as its calling line does, as the interpreter's own argument errors do; a function called through
/// another, such as `pcall`, has no name to give.
[[noreturn]] void ThrowArgumentError(lua_State* lua, int index, const std::string& detail);
[[noreturn]] void ThrowBadArgument(lua_State* lua, int index, const TypeDescriptor& expected);
/// The error of a value read from a place of its own that is part of the argument at `index`, such as an element.
[[noreturn]] void ThrowBadPart(lua_State* lua, int index, const std::string& part, const ArgumentError& failure);

/// The type test that chooses among overloads.
bool Accepts(lua_State* lua, int index, const TypeDescriptor& type);

/// The number cut toward zero; nothing for NaN and beyond 64 bits.
inline std::optional<int64_t> Truncate(double number) {
    return number >= -0x1p63 && number < 0x1p63 ? std::optional(static_cast<int64_t>(number)) : std::nullopt;
}

/// The number in a 64-bit integer or an enumeration value.
std::optional<int64_t> BoxedInteger(lua_State* lua, int index);

double ReadUnusualNumber(lua_State* lua, int index, Strictness strictness);

inline double ReadNumber(lua_State* lua, int index, Strictness strictness) {
    // Whatever is not a number reads as 0, so anything else needs no second look.
    const double number = strictness == Strictness::Lenient ? lua_tonumber(lua, index) : 0;
    return number != 0 ? number : ReadUnusualNumber(lua, index, strictness);
}

int64_t ReadInteger(lua_State* lua, int index, Strictness strictness);
int64_t ReadInteger64(lua_State* lua, int index);
int64_t ReadEnumeration(lua_State* lua, int index, const TypeDescriptor& type);
bool ReadBoolean(lua_State* lua, int index, Strictness strictness);

/// Valid while the value stays on the stack. Nil gives the empty text.
std::string_view ReadText(lua_State* lua, int index, Strictness strictness);
ByteSpan ReadBytes(lua_State* lua, int index);

/// A function or a table, as `kind` says; nil gives an empty reference.
LuaReference ReadReference(lua_State* lua, int index, TypeKind kind);

/// The length of the sequence at a position, which must hold a table.
int ArrayLength(lua_State* lua, int index);

/// The components of a vector, quaternion or colour that is given as a vector of another size, as a table with its
/// fields, or as nil. Those not given are 0, except a quaternion's w and a table's alpha, which are 1.
Vector4 ReadComponents(lua_State* lua, int index, const TypeDescriptor& type);

/// The address of a record or object of the type, or null for any other value and for a destroyed object.
void* TryAddress(lua_State* lua, int index, const TypeDescriptor& type);

/// The same, but a value of another type throws, as do nil and a destroyed object unless the type is nullable.
void* ReadAddress(lua_State* lua, int index, const TypeDescriptor& type);

/// What keeps the object at a position alive; throws when nothing shares it.
std::shared_ptr<void> ReadOwner(lua_State* lua, int index);

LuaValue ReadValue(lua_State* lua, int index);

/// All values from a position to the top.
LuaValues ReadValues(lua_State* lua, int first);

void PushValue(lua_State* lua, const LuaValue& value);

/// Pushes an interned 64-bit integer or enumeration value.
void PushInterned(lua_State* lua, const std::type_info& type, int64_t value);

/// Pushes a copy of a trivially copyable record.
void PushRecord(lua_State* lua, const std::type_info& type, const void* record, size_t size);

/// Pushes the object's one userdata, or nil.
void PushObject(lua_State* lua, const ObjectReference& object);

/// Pushes what a bound function returned by reference. Unless it has an owner of its own, it is taken to be a part of
/// the function's first argument, and shares that object's life.
void PushPart(lua_State* lua, ObjectReference part);

/// Pushes an object that, unless it has an owner of its own, counts as destroyed once the loan ends.
void PushLent(lua_State* lua, ObjectReference object, const Lifetime& loan);

/// `table[key]` and `table[key] = value`, to be run in a protected call.
int GetField(lua_State* lua);
int SetField(lua_State* lua);

}  // namespace Stack

}  // namespace Engine::Script
