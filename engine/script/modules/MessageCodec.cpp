/*
 * Copies between Lua tables and protobuf messages by walking the message's descriptor, so no
 * message type needs code of its own. Fill reads a table into a message: each field that is not
 * nil goes to Store, or to StoreAll when it is a list or map, and a nested message leads back to
 * Fill one level deeper. Push does the reverse through PushOne and PushAll and leaves one new
 * table on the stack. Helpers that read take their value from the top of the stack and leave it
 * there for the caller to pop.
 */
#include "engine/script/modules/MessageCodec.h"

#include <utility>

#include <fmt/format.h>

#include "engine/script/LuaException.h"
#include "engine/script/binder/Convert.h"

namespace Engine::Script::MessageCodec {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

/// As deep as the library itself parses; it also ends a table that contains itself.
constexpr int kMaxDepth = 100;

// Names the type of whatever is on top of the stack, so the refused value must still be there when
// this is called.
[[noreturn]] void ThrowUnfit(lua_State* lua, const FieldDescriptor& field) {
    throw LuaException(
        fmt::format("field {} ({}) cannot take this {}", field.full_name(), field.type_name(), luaL_typename(lua, -1)));
}

/// The value on top of the stack as a scalar of the field.
template <class T>
T ReadScalar(lua_State* lua, const FieldDescriptor& field) {
    const int index = lua_gettop(lua);
    // Numbers and boxed integers are first brought to one wider integer and then checked against
    // the field's own range, as a plain cast would wrap. 4294967295 passes for a uint32 field but
    // is refused for an int32 one, and -1 the other way round.
    if constexpr (std::is_integral_v<T> && sizeof(T) == sizeof(int32_t)) {
        const auto integer = lua_type(lua, index) == LUA_TNUMBER ? Stack::Truncate(lua_tonumber(lua, index))
                                                                 : Stack::BoxedInteger(lua, index);
        if (!integer || !std::in_range<T>(*integer)) {
            ThrowUnfit(lua, field);
        }
        return static_cast<T>(*integer);
    } else {
        if (!Stack::Accepts(lua, index, Convert<T>::kType)) {
            ThrowUnfit(lua, field);
        }
        return Convert<T>::Read(lua, index, Strictness::Strict);
    }
}

// A string is always looked up as the name of a value, so "2" is refused unless a value has that
// name. Anything else is read as an int32, which is not compared with the declared values here.
int ReadEnumeration(lua_State* lua, const FieldDescriptor& field) {
    if (lua_type(lua, -1) != LUA_TSTRING) {
        return ReadScalar<int32_t>(lua, field);
    }
    const auto* value = field.enum_type()->FindValueByName(lua_tostring(lua, -1));
    if (!value) {
        ThrowUnfit(lua, field);
    }
    return value->number();
}

/// Sets, or adds to, a field from the value on top of the stack.
void Store(lua_State* lua, Message& message, const FieldDescriptor& field, int depth) {
    const Reflection& reflection = *message.GetReflection();
    // T is deduced from the two Reflection members passed in, so the setter's own parameter type
    // picks how ReadScalar reads the value.
    const auto store = [&]<class T>(void (Reflection::*set)(Message*, const FieldDescriptor*, T) const,
                                    void (Reflection::*add)(Message*, const FieldDescriptor*, T) const) {
        (reflection.*(field.is_repeated() ? add : set))(&message, &field, ReadScalar<T>(lua, field));
    };
    switch (field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return store(&Reflection::SetInt32, &Reflection::AddInt32);
        case FieldDescriptor::CPPTYPE_UINT32:
            return store(&Reflection::SetUInt32, &Reflection::AddUInt32);
        case FieldDescriptor::CPPTYPE_INT64:
            return store(&Reflection::SetInt64, &Reflection::AddInt64);
        case FieldDescriptor::CPPTYPE_UINT64:
            return store(&Reflection::SetUInt64, &Reflection::AddUInt64);
        case FieldDescriptor::CPPTYPE_FLOAT:
            return store(&Reflection::SetFloat, &Reflection::AddFloat);
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return store(&Reflection::SetDouble, &Reflection::AddDouble);
        case FieldDescriptor::CPPTYPE_BOOL:
            return store(&Reflection::SetBool, &Reflection::AddBool);
        case FieldDescriptor::CPPTYPE_STRING:
            return store(&Reflection::SetString, &Reflection::AddString);
        case FieldDescriptor::CPPTYPE_ENUM:
            return (reflection.*(field.is_repeated() ? &Reflection::AddEnumValue : &Reflection::SetEnumValue))(
                &message, &field, ReadEnumeration(lua, field));
        case FieldDescriptor::CPPTYPE_MESSAGE:
            // Only a nested message adds to the depth; the list or map that holds it does not.
            return Fill(lua, lua_gettop(lua),
                        field.is_repeated() ? *reflection.AddMessage(&message, &field)
                                            : *reflection.MutableMessage(&message, &field),
                        depth + 1);
    }
}

/// Adds the elements or entries of the table on top of the stack.
void StoreAll(lua_State* lua, Message& message, const FieldDescriptor& field, int depth) {
    const int table = lua_gettop(lua);
    if (!lua_istable(lua, table)) {
        ThrowUnfit(lua, field);
    }
    // Maps must be tested for first, since protobuf counts a map as a repeated field whose
    // elements are key and value messages.
    if (field.is_map()) {
        for (lua_pushnil(lua); lua_next(lua, table);) {
            Message& entry = *message.GetReflection()->AddMessage(&message, &field);
            // lua_next leaves the value above its key, so the value is stored and popped first.
            // That brings the key to the top for its own Store, and it stays there because the
            // next lua_next needs it, unchanged, to find its place.
            Store(lua, entry, *field.message_type()->map_value(), depth);
            lua_pop(lua, 1);
            Store(lua, entry, *field.message_type()->map_key(), depth);
        }
        return;
    }
    for (int position = 1, count = Stack::ArrayLength(lua, table); position <= count; ++position) {
        lua_rawgeti(lua, table, position);
        // A gap is refused rather than skipped, since skipping would move every later element down
        // by one.
        if (lua_isnil(lua, -1)) {
            ThrowUnfit(lua, field);
        }
        Store(lua, message, field, depth);
        lua_pop(lua, 1);
    }
}

/// Pushes a field's value, or that of one element of a repeated field.
void PushOne(lua_State* lua, const Message& message, const FieldDescriptor& field, int element = 0) {
    const Reflection& reflection = *message.GetReflection();
    const auto push = [&]<class T>(T (Reflection::*get)(const Message&, const FieldDescriptor*) const,
                                   T (Reflection::*getElement)(const Message&, const FieldDescriptor*, int) const) {
        Convert<T>::Push(lua, field.is_repeated() ? (reflection.*getElement)(message, &field, element)
                                                  : (reflection.*get)(message, &field));
    };
    switch (field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return push(&Reflection::GetInt32, &Reflection::GetRepeatedInt32);
        case FieldDescriptor::CPPTYPE_UINT32:
            return push(&Reflection::GetUInt32, &Reflection::GetRepeatedUInt32);
        case FieldDescriptor::CPPTYPE_INT64:
            return push(&Reflection::GetInt64, &Reflection::GetRepeatedInt64);
        case FieldDescriptor::CPPTYPE_UINT64:
            return push(&Reflection::GetUInt64, &Reflection::GetRepeatedUInt64);
        case FieldDescriptor::CPPTYPE_FLOAT:
            return push(&Reflection::GetFloat, &Reflection::GetRepeatedFloat);
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return push(&Reflection::GetDouble, &Reflection::GetRepeatedDouble);
        case FieldDescriptor::CPPTYPE_BOOL:
            return push(&Reflection::GetBool, &Reflection::GetRepeatedBool);
        case FieldDescriptor::CPPTYPE_STRING:
            return push(&Reflection::GetString, &Reflection::GetRepeatedString);
        case FieldDescriptor::CPPTYPE_ENUM:
            // Enumerations come out as numbers, even if they were filled in by name.
            return push(&Reflection::GetEnumValue, &Reflection::GetRepeatedEnumValue);
        case FieldDescriptor::CPPTYPE_MESSAGE:
            return Push(lua, field.is_repeated() ? reflection.GetRepeatedMessage(message, &field, element)
                                                 : reflection.GetMessage(message, &field));
    }
}

// An empty list or map gives an empty table, not nil, so scripts can loop over it without a check.
void PushAll(lua_State* lua, const Message& message, const FieldDescriptor& field) {
    const Reflection& reflection = *message.GetReflection();
    lua_newtable(lua);
    for (int element = 0, count = reflection.FieldSize(message, &field); element < count; ++element) {
        if (field.is_map()) {
            const Message& entry = reflection.GetRepeatedMessage(message, &field, element);
            // The key has to be pushed before the value, the order in which lua_rawset expects
            // them.
            PushOne(lua, entry, *field.message_type()->map_key());
            PushOne(lua, entry, *field.message_type()->map_value());
        } else {
            // Protobuf counts elements from 0 and Lua from 1, so element 0 lands at index 1.
            lua_pushinteger(lua, element + 1);
            PushOne(lua, message, field, element);
        }
        lua_rawset(lua, -3);
    }
}

}  // namespace

// Adds to the message without clearing it: a nil field keeps what the message held, and list
// elements go after those already there. If a value is refused, the exception leaves the fields
// before it filled.
void Fill(lua_State* lua, int table, Message& message, int depth) {
    const auto& type = *message.GetDescriptor();
    if (!lua_istable(lua, table)) {
        throw LuaException(fmt::format("a {} is a table, not a {}", type.full_name(), luaL_typename(lua, table)));
    }
    // Counting from a depth of 0, a message 100 levels below the outermost is still filled and one
    // at 101 is refused.
    if (depth > kMaxDepth) {
        throw LuaException(fmt::format("a {} is nested too deeply", type.full_name()));
    }
    // Asked for in every call, since the values of all outer levels stay on the Lua stack while a
    // nested message is handled.
    Stack::Reserve(lua, 0);
    // Goes by the fields of the message, not the keys of the table, so a key that names no field
    // is ignored without an error.
    for (int index = 0; index < type.field_count(); ++index) {
        const FieldDescriptor& field = *type.field(index);
        lua_getfield(lua, table, field.name().c_str());
        if (!lua_isnil(lua, -1)) {
            field.is_repeated() ? StoreAll(lua, message, field, depth) : Store(lua, message, field, depth);
        }
        lua_pop(lua, 1);
    }
}

void Push(lua_State* lua, const Message& message) {
    const auto& type = *message.GetDescriptor();
    Stack::Reserve(lua, 0);
    lua_createtable(lua, 0, type.field_count());
    for (int index = 0; index < type.field_count(); ++index) {
        const FieldDescriptor& field = *type.field(index);
        // Repeated fields are taken out first because HasField may not be asked about them.
        if (field.is_repeated()) {
            // An unset message or oneof member is left out, so scripts see nil; this includes
            // proto3 optional fields, which protobuf keeps in a oneof of their own. Other unset
            // fields are pushed with their default. Skipping unset messages also ends the
            // recursion for a type that contains itself, as GetMessage would return a default
            // instance at every level.
            PushAll(lua, message, field);
        } else if ((field.message_type() || field.containing_oneof()) &&
                   !message.GetReflection()->HasField(message, &field)) {
            continue;
        } else {
            PushOne(lua, message, field);
        }
        lua_setfield(lua, -2, field.name().c_str());
    }
}

}  // namespace Engine::Script::MessageCodec
