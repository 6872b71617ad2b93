// Reading Lua values as host types, and the argument errors when they don't fit.
#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/script/ArgumentError.h"
#include "engine/script/LuaException.h"
#include "engine/script/runtime/Box.h"
#include "engine/script/runtime/ClassRegistry.h"
#include "engine/script/runtime/LuaCall.h"
#include "engine/script/runtime/LuaDelegate.h"
#include "engine/script/runtime/Stack.h"

namespace Engine::Script::Stack {

namespace {

// The name for error messages: a box gives its bound type's, marked when the object is gone, and
// anything else gives Lua's own, such as "string".
std::string NameOfValue(lua_State* lua, int index) {
    Box* box = Box::At(lua, index);
    if (!box) {
        return luaL_typename(lua, index);
    }
    const bool destroyed = box->kind == Box::Kind::Object && !static_cast<ObjectBox*>(box)->reference;
    return (destroyed ? "destroyed " : "") + Interpreter::Of(lua).Classes().NameOf(*box->type);
}

// Null means that the box doesn't fit. A record must be of exactly the type asked for, since its
// bytes lie in the box itself, while a live object is left to `CastTo`. Integer boxes have no
// address to offer.
void* AddressIn(Box* box, const TypeDescriptor& type) {
    if (!box || box->kind == Box::Kind::Integer) {
        return nullptr;
    }
    if (box->kind == Box::Kind::Value) {
        return box->type == type.type ? box->Payload() : nullptr;
    }
    auto* object = static_cast<ObjectBox*>(box);
    return object->reference ? object->CastTo(type) : nullptr;
}

bool IsNilOrDestroyed(lua_State* lua, int index) {
    const ObjectBox* box = ObjectBox::At(lua, index);
    return box ? !box->reference : lua_isnoneornil(lua, index);
}

// The number of components, or 0 for a type that is no vector, so that callers can use it as a
// test as well.
size_t VectorSize(const std::type_info* type) {
    return type == &typeid(Vector2) ? 2 : type == &typeid(Vector3) ? 3 : type == &typeid(Vector4) ? 4 : 0;
}

/// Vectors, quaternions and colours are also read from a table of their fields, and a vector from one of another
/// size, as `ReadComponents` does.
bool AcceptsComponents(lua_State* lua, int index, const TypeDescriptor& type) {
    const bool readsFields = VectorSize(type.type) || type.type == &typeid(Quaternion) || type.type == &typeid(Color);
    if (!readsFields) return false;
    // A table passes without a look at its fields. A boxed vector passes only for another vector
    // type: a `Vector2` fits a `Vector3`, but neither a quaternion nor a colour.
    const Box* box = Box::At(lua, index);
    return lua_istable(lua, index) ||
           (VectorSize(type.type) && box && box->kind == Box::Kind::Value && VectorSize(box->type));
}

// Judges the array by its first element alone, so an empty table fits any element type, and a bad
// element further on shows only when it is read.
bool AcceptsElements(lua_State* lua, int index, const TypeDescriptor& element) {
    lua_rawgeti(lua, index, 1);
    const bool accepted = lua_isnil(lua, -1) || Accepts(lua, lua_gettop(lua), element);
    lua_pop(lua, 1);
    return accepted;
}

// The fold stops at the first type that matches, and the `true` after `emplace` is what makes a
// match count. The result is empty when the box holds none of these records.
template <class... Records>
std::optional<LuaValue> ReadRecord(Box& box) {
    std::optional<LuaValue> value;
    ((box.type == &typeid(Records) && (value.emplace(*static_cast<const Records*>(box.Payload())), true)) || ...);
    return value;
}

LuaValue ReadUserdata(lua_State* lua, int index) {
    if (Box* box = Box::At(lua, index)) {
        if (box->kind == Box::Kind::Object) {
            return static_cast<ObjectBox*>(box)->reference;
        }
        // An enumeration value is an integer box too, but a bare integer would lose its type, so
        // it goes on to be held by reference.
        if (box->type == &typeid(int64_t)) {
            return static_cast<IntegerBox*>(box)->value;
        }
        if (auto record = ReadRecord<Vector2, Vector3, Vector4, Quaternion, Color>(*box)) {
            return std::move(*record);
        }
    }
    return LuaReference(lua, index);
}

// Runs inside `lua_pcall`, so that an error in a script's `__tostring` comes back as a status.
// Without a usable result the text is of the form "table: 0x1234".
int ToText(lua_State* lua) {
    if (!luaL_callmeta(lua, 1, "__tostring") || !lua_isstring(lua, -1)) {
        lua_pushfstring(lua, "%s: %p", luaL_typename(lua, 1), lua_topointer(lua, 1));
    }
    return 1;
}

/// A `__tostring` may hand its own value back to the host, which converts it again, and so on until the native stack
/// runs out; this many conversions inside one another end in an error instead.
constexpr int kMostNestedConversions = 64;
// Kept for each thread, as each has a native stack of its own.
thread_local int nestedConversions = 0;

/// Replaces a value that is neither text nor number by its text.
void ConvertToText(lua_State* lua, int index) {
    if (lua_isboolean(lua, index)) {
        lua_pushstring(lua, lua_toboolean(lua, index) ? "true" : "false");
    } else {
        // Tested before counting: 64 conversions may be open at once, and the 65th throws with the
        // count unchanged.
        if (nestedConversions >= kMostNestedConversions) throw LuaException("__tostring nests too deep");
        ++nestedConversions;
        // Lowers the count again on the way out, also when the failed call below throws.
        const struct Unnest {
            ~Unnest() { --nestedConversions; }
        } unnest;
        lua_pushcfunction(lua, ToText);
        lua_pushvalue(lua, index);
        if (lua_pcall(lua, 1, 1, 0) != 0) {
            throw LuaException(lua_isstring(lua, -1) ? lua_tostring(lua, -1) : "__tostring failed");
        }
    }
    // The text takes over the value's own slot, which keeps it alive for the view that `ReadText`
    // returns. The original value is gone from that position afterwards.
    lua_replace(lua, index);
}

}  // namespace

void Reserve(lua_State* lua, int count) {
    // `lua_checkstack` reports failure instead of raising a Lua error. `LUA_MINSTACK` is 20, so a
    // count of 5 asks for 25 slots.
    if (!lua_checkstack(lua, count + kSpareSlots)) {
        throw LuaException("stack overflow");
    }
}

void ThrowArgumentError(lua_State* lua, int index, const std::string& detail) {
    // Level 0 is the running function, and "n" asks for the name that its caller used.
    lua_Debug call{};
    // A variable's setter runs as the metamethod of the assignment, whose name says nothing to the script.
    const bool named = lua_getstack(lua, 0, &call) && lua_getinfo(lua, "n", &call) && call.name != nullptr &&
                       std::string_view(call.namewhat) != "metamethod";
    // The detail also travels apart from the full message, so that `ThrowBadPart` can build a new
    // message around it.
    throw ArgumentError(named ? fmt::format("bad argument #{} to '{}' ({})", index, call.name, detail)
                              : fmt::format("bad argument #{} ({})", index, detail),
                        detail);
}

void ThrowBadArgument(lua_State* lua, int index, const TypeDescriptor& expected) {
    ThrowArgumentError(
        lua, index,
        fmt::format("{} expected, got {}", Interpreter::Of(lua).Classes().NameOf(expected), NameOfValue(lua, index)));
}

void ThrowBadPart(lua_State* lua, int index, const std::string& part, const ArgumentError& failure) {
    // Drops the inner error's position, which means nothing to the script. A part "x" gives "x:
    // number expected, got string" under the number of the whole argument.
    ThrowArgumentError(lua, index, fmt::format("{}: {}", part, failure.Detail()));
}

// Often narrower than the reading functions, so that overloads can be told apart: a number is no
// text here, though `ReadText` would take it.
bool Accepts(lua_State* lua, int index, const TypeDescriptor& type) {
    const int luaType = lua_type(lua, index);
    if (luaType == LUA_TNIL && type.nullable) {
        return true;
    }
    switch (type.kind) {
        case TypeKind::Boolean:
            return luaType == LUA_TBOOLEAN;
        case TypeKind::Integer:
        case TypeKind::Number:
            return luaType == LUA_TNUMBER;
        case TypeKind::Integer64:
        case TypeKind::Enumeration: {
            const IntegerBox* box = IntegerBox::At(lua, index);
            // A box must have the very type asked for. A plain number passes for a 64-bit integer
            // but not for an enumeration, although `ReadEnumeration` would convert it.
            return box ? box->type == type.type : luaType == LUA_TNUMBER && type.kind == TypeKind::Integer64;
        }
        case TypeKind::Text:
            // Nil counts as text even where the type isn't nullable, because it reads as the empty
            // text.
            return luaType == LUA_TSTRING || luaType == LUA_TNIL;
        case TypeKind::Bytes:
            return luaType == LUA_TSTRING;
        case TypeKind::Value:
            return TryAddress(lua, index, type) || AcceptsComponents(lua, index, type) ||
                   (type.nullable && IsNilOrDestroyed(lua, index));
        case TypeKind::Object:
            return TryAddress(lua, index, type) || (type.nullable && IsNilOrDestroyed(lua, index));
        case TypeKind::Array:
            // A table is judged as a sequence; anything else must be a box that holds such an
            // array.
            return luaType == LUA_TTABLE ? AcceptsElements(lua, index, *type.element)
                                         : TryAddress(lua, index, type) != nullptr;
        case TypeKind::Function:
            return luaType == LUA_TFUNCTION;
        case TypeKind::Table:
            return luaType == LUA_TTABLE;
        case TypeKind::Delegate:
            return luaType == LUA_TFUNCTION || LuaDelegate::At(lua, index, *type.signature);
        case TypeKind::Any:
        case TypeKind::Rest:
        case TypeKind::Output:
            break;
    }
    return true;
}

std::optional<int64_t> BoxedInteger(lua_State* lua, int index) {
    const IntegerBox* box = IntegerBox::At(lua, index);
    return box ? std::optional(box->value) : std::nullopt;
}

// Leniently, a real 0 ends up here along with everything that isn't a number, and both give 0
// unless there is a boxed integer. That one is exact only up to 2^53. Strictly, all numbers come
// this way.
double ReadUnusualNumber(lua_State* lua, int index, Strictness strictness) {
    if (strictness == Strictness::Lenient) {
        return static_cast<double>(BoxedInteger(lua, index).value_or(0));
    }
    // `lua_tonumber` would also take the text "12", so the type has to be tested first.
    if (lua_type(lua, index) != LUA_TNUMBER) {
        ThrowBadArgument(lua, index, {TypeKind::Number});
    }
    return lua_tonumber(lua, index);
}

int64_t ReadInteger(lua_State* lua, int index, Strictness strictness) {
    const double number = ReadNumber(lua, index, strictness);
    if (const auto integer = Truncate(number)) {
        return *integer;
    }
    // Reached for NaN, the infinities, and numbers below -2^63 or from 2^63 up.
    ThrowArgumentError(lua, index, fmt::format("{} has no integer representation", number));
}

int64_t ReadInteger64(lua_State* lua, int index) {
    // A 64-bit integer is boxed just as an enumeration value is, with only the type differing, so
    // one reader serves both.
    const TypeDescriptor type{TypeKind::Integer64, &typeid(int64_t)};
    return ReadEnumeration(lua, index, type);
}

int64_t ReadEnumeration(lua_State* lua, int index, const TypeDescriptor& type) {
    if (lua_type(lua, index) == LUA_TNUMBER) {
        return ReadInteger(lua, index, Strictness::Lenient);
    }
    const IntegerBox* box = IntegerBox::At(lua, index);
    if (!box || box->type != type.type) {
        ThrowBadArgument(lua, index, type);
    }
    return box->value;
}

bool ReadBoolean(lua_State* lua, int index, Strictness strictness) {
    if (strictness == Strictness::Strict && !lua_isboolean(lua, index)) {
        ThrowBadArgument(lua, index, {TypeKind::Boolean});
    }
    // Leniently, Lua's own rule holds: nil, false and a missing argument are false, while 0 and
    // the empty text are true.
    return lua_toboolean(lua, index);
}

std::string_view ReadText(lua_State* lua, int index, Strictness strictness) {
    const int type = lua_type(lua, index);
    if (type == LUA_TNIL || type == LUA_TNONE) {
        return "";
    }
    if (type != LUA_TSTRING && type != LUA_TNUMBER) {
        if (strictness == Strictness::Strict) {
            ThrowBadArgument(lua, index, {TypeKind::Text});
        }
        ConvertToText(lua, index);
    }
    size_t size = 0;
    // For a number this turns the stack slot itself into a string, so it must not be used on a key
    // during `lua_next`. The size is taken along because Lua text may contain zero bytes.
    const char* text = lua_tolstring(lua, index, &size);
    return {text, size};
}

ByteSpan ReadBytes(lua_State* lua, int index) {
    // Unlike text, bytes are taken neither from nil nor from a number, so the call below has
    // nothing to convert.
    if (lua_type(lua, index) != LUA_TSTRING) {
        ThrowBadArgument(lua, index, {TypeKind::Bytes});
    }
    return AsBytes(ReadText(lua, index, Strictness::Strict));
}

LuaReference ReadReference(lua_State* lua, int index, TypeKind kind) {
    if (!lua_isnoneornil(lua, index) && !Accepts(lua, index, {kind})) {
        ThrowBadArgument(lua, index, {kind});
    }
    return {lua, index};
}

int ArrayLength(lua_State* lua, int index) {
    // A table with holes can claim any length; one that is this long is not a sequence.
    constexpr size_t kMaxLength = 1 << 24;
    if (!lua_istable(lua, index) || lua_objlen(lua, index) > kMaxLength) {
        ThrowBadArgument(lua, index, {TypeKind::Array});
    }
    // Fits an `int`, as the test above allows no more than 16,777,216.
    return static_cast<int>(lua_objlen(lua, index));
}

Vector4 ReadComponents(lua_State* lua, int index, const TypeDescriptor& type) {
    const bool isColor = type.type == &typeid(Color);
    const bool isTable = lua_istable(lua, index);
    // Nil therefore gives a quaternion of (0, 0, 0, 1), which is no rotation, but a colour of all
    // zeros. A colour table with only r = 1 gives (1, 0, 0, 1).
    Vector4 parts(0, 0, 0, type.type == &typeid(Quaternion) || (isColor && isTable) ? 1 : 0);
    if (Box* box = Box::At(lua, index);
        box && box->kind == Box::Kind::Value && VectorSize(box->type) && VectorSize(type.type)) {
        // The size of the source decides how much is copied: a `Vector2` of (3, 4) read as a
        // `Vector3` gives 3, 4, 0 and 0.
        std::copy_n(static_cast<const float*>(box->Payload()), VectorSize(box->type), glm::value_ptr(parts));
    } else if (isTable) {
        for (int part = 0; part < parts.length(); ++part) {
            // Pushes one letter of the literal as the key: for part 3 that is "a" for a colour and
            // "w" otherwise.
            lua_pushlstring(lua, &(isColor ? "rgba" : "xyzw")[part], 1);
            lua_rawget(lua, index);
            // Text that reads as a number counts as one; any other value leaves the default in
            // place.
            if (lua_isnumber(lua, -1)) {
                parts[part] = static_cast<float>(lua_tonumber(lua, -1));
            }
            lua_pop(lua, 1);
        }
    } else if (!lua_isnoneornil(lua, index)) {
        ThrowBadArgument(lua, index, type);
    }
    return parts;
}

void* TryAddress(lua_State* lua, int index, const TypeDescriptor& type) {
    return AddressIn(Box::At(lua, index), type);
}

void* ReadAddress(lua_State* lua, int index, const TypeDescriptor& type) {
    void* address = AddressIn(Box::At(lua, index), type);
    // A null result thus means nil, a missing argument or a destroyed object, and only for a
    // nullable type. A value of the wrong type throws even then.
    if (!address && !(type.nullable && IsNilOrDestroyed(lua, index))) {
        ThrowBadArgument(lua, index, type);
    }
    return address;
}

std::shared_ptr<void> ReadOwner(lua_State* lua, int index) {
    const ObjectBox* box = ObjectBox::At(lua, index);
    // An object can be alive and still have no owner to share, so its presence alone isn't enough.
    if (!box || !box->reference.Owner()) {
        ThrowArgumentError(lua, index, fmt::format("this {} cannot be shared", NameOfValue(lua, index)));
    }
    return box->reference.Owner();
}

LuaValue ReadValue(lua_State* lua, int index) {
    switch (lua_type(lua, index)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return {};
        case LUA_TBOOLEAN:
            // `lua_toboolean` returns an `int`; the comparison makes it a `bool`, so that the
            // value isn't stored as a number.
            return lua_toboolean(lua, index) != 0;
        case LUA_TNUMBER:
            return lua_tonumber(lua, index);
        case LUA_TSTRING:
            // The type is already known to be text, so the strict reading can't throw here.
            return ReadText(lua, index, Strictness::Strict);
        case LUA_TUSERDATA:
            return ReadUserdata(lua, index);
        default:
            return LuaReference(lua, index);
    }
}

LuaValues ReadValues(lua_State* lua, int first) {
    LuaValues values;
    // When `first` lies beyond the top there is nothing to read, and the list stays empty.
    const int last = lua_gettop(lua);
    if (last >= first) {
        Reserve(lua, 0);
        values.reserve(static_cast<size_t>(last - first + 1));
    }
    for (int index = first; index <= last; ++index) {
        values.push_back(ReadValue(lua, index));
    }
    return values;
}

// Expects the table at position 1 and the key on top. The lookup may run a script's `__index`,
// which can raise an error; hence the protected call.
int GetField(lua_State* lua) {
    lua_gettable(lua, 1);
    return 1;
}

// Expects the table at position 1, with the key and then the value on top; a script's `__newindex`
// may run.
int SetField(lua_State* lua) {
    lua_settable(lua, 1);
    return 0;
}

}  // namespace Engine::Script::Stack

namespace Engine::Script {

void ThrowArgumentError(int index, const std::string& detail) {
    // For callers with no Lua state at hand. With a calling thread, the overload in `Stack` throws
    // and can name the function; without one, the error below carries only the position.
    if (t_callingThread) Stack::ThrowArgumentError(t_callingThread, index, detail);
    throw Stack::ArgumentError(fmt::format("bad argument #{} ({})", index, detail), detail);
}

}  // namespace Engine::Script
