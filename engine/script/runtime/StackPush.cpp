// Pushing host values onto the Lua stack: objects, records and plain values.
#include <cstring>
#include <new>

#include "engine/script/ScriptExtensible.h"
#include "engine/script/runtime/Box.h"
#include "engine/script/runtime/ClassRegistry.h"
#include "engine/script/runtime/Interpreter.h"
#include "engine/script/runtime/Stack.h"

namespace Engine::Script::Stack {

namespace {

// `std::visit` picks the overload by what the `LuaValue` holds; records have none of their own and
// fall to the template.
struct Pusher {
    void operator()(std::monostate) const { lua_pushnil(lua); }
    void operator()(bool flag) const { lua_pushboolean(lua, flag); }
    void operator()(double number) const { lua_pushnumber(lua, number); }
    void operator()(int64_t integer) const { PushInterned(lua, typeid(int64_t), integer); }
    void operator()(const std::string& text) const { lua_pushlstring(lua, text.data(), text.size()); }
    void operator()(const ObjectReference& object) const { PushObject(lua, object); }
    void operator()(const LuaReference& reference) const { reference.Push(lua); }

    void operator()(const LuaValue::Sequence& sequence) const {
        // Sequences may nest, and the tables of the outer levels stay on the stack meanwhile, so
        // room is claimed afresh at each level.
        Reserve(lua, 0);
        lua_createtable(lua, static_cast<int>(sequence->size()), 0);
        int position = 0;
        for (const LuaValue& element : *sequence) {
            PushValue(lua, element);
            lua_rawseti(lua, -2, ++position);
        }
    }

    template <class Record>
    void operator()(const Record& record) const {
        PushRecord(lua, typeid(Record), &record, sizeof record);
    }

    lua_State* lua;
};

// The box's userdata must be on top of the stack, as the metatable goes to whatever lies just
// under it.
void AttachMetatable(lua_State* lua, Box& box, Object* object = nullptr) {
    Interpreter::Of(lua).Classes().PushMetatable(lua, box, object);
    lua_setmetatable(lua, -2);
}

void PushNewObjectBox(lua_State* lua, const ObjectReference& object) {
    auto* box = new (lua_newuserdata(lua, sizeof(ObjectBox)))
        ObjectBox{{Box::kSeal, Box::Kind::Object, &object.Type()}, object};
    box->extensible = dynamic_cast<ScriptExtensible*>(object.AsObject());
    AttachMetatable(lua, *box, object.AsObject());
}

}  // namespace

void PushValue(lua_State* lua, const LuaValue& value) {
    std::visit(Pusher{lua}, value.Stored());
}

// Lua compares userdata by identity, so equal integers share one box, found through a table. That
// also lets them serve as table keys.
void PushInterned(lua_State* lua, const std::type_info& type, int64_t value) {
    // The type's address keeps an enumeration's 3 apart from the integer 3. As raw bytes in a
    // string the value stays exact, which a Lua number can't promise beyond 2^53.
    const int64_t key[] = {reinterpret_cast<intptr_t>(&type), value};
    PushFixed(lua, Fixed::Integers);
    lua_pushlstring(lua, reinterpret_cast<const char*>(key), sizeof key);
    // The lookup consumes one copy of the key; the other is needed to store a new box.
    lua_pushvalue(lua, -1);
    lua_rawget(lua, -3);
    if (lua_isnil(lua, -1)) {
        lua_pop(lua, 1);
        void* memory = lua_newuserdata(lua, sizeof(IntegerBox));
        AttachMetatable(lua, *new (memory) IntegerBox{{Box::kSeal, Box::Kind::Integer, &type}, value});
        lua_pushvalue(lua, -2);
        lua_pushvalue(lua, -2);
        lua_rawset(lua, -5);
    }
    // The stack holds table, key and box. The box takes the table's place and the key is dropped,
    // leaving one value.
    lua_replace(lua, -3);
    lua_pop(lua, 1);
}

void PushRecord(lua_State* lua, const std::type_info& type, const void* record, size_t size) {
    // Header and bytes share one userdata, so collecting it frees the record too, with no
    // destructor to run.
    auto* box = new (lua_newuserdata(lua, sizeof(Box) + size)) Box{Box::kSeal, Box::Kind::Value, &type};
    std::memcpy(box->Payload(), record, size);
    AttachMetatable(lua, *box);
}

void PushObject(lua_State* lua, const ObjectReference& object) {
    if (!object) {
        lua_pushnil(lua);
        return;
    }
    PushFixed(lua, Fixed::Objects);
    lua_pushlightuserdata(lua, object.Address());
    lua_rawget(lua, -2);
    // The address may be that of an object since destroyed, or of one whose first member this is.
    const auto* known = static_cast<ObjectBox*>(lua_touserdata(lua, -1));
    const bool taken = known && known->reference;
    if (!taken || known->reference != object) {
        lua_pop(lua, 1);
        PushNewObjectBox(lua, object);
    }
    // When another live object holds the address, it keeps the entry, and this one goes unstored
    // and gets a new box at each push. An empty or stale entry is overwritten.
    if (!taken) {
        lua_pushlightuserdata(lua, object.Address());
        lua_pushvalue(lua, -2);
        lua_rawset(lua, -4);
    }
    lua_replace(lua, -2);
}

void PushPart(lua_State* lua, ObjectReference part) {
    // Position 1 must still hold the call's first argument here.
    if (const ObjectBox* whole = ObjectBox::At(lua, 1); whole && whole->reference) {
        part.AttachTo(whole->reference);
    }
    PushObject(lua, part);
}

void PushLent(lua_State* lua, ObjectReference object, const Lifetime& loan) {
    // Comes before the push, because a new box takes its own copy of the reference.
    object.AttachTo(loan);
    PushObject(lua, object);
}

}  // namespace Engine::Script::Stack
