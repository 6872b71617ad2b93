/*
 * Lets scripts register Protocol Buffers types at run time, then convert between tables, bytes and
 * text by type name. Both openers go through OpenWithSchema, which keeps one Schema per Lua state
 * in the registry and hands it to each function as its first upvalue, where SchemaOf reads it. A
 * type registered through one module is therefore known to the other, and must be registered
 * before it is used. Encoding fills a message from a table and serialises it; decoding parses one
 * and pushes it as a table.
 */
#include <fmt/format.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include "engine/script/binder/Invoke.h"
#include "engine/script/modules/MessageCodec.h"
#include "engine/script/modules/Modules.h"

namespace Engine::Script {

namespace {

namespace Proto = google::protobuf;

/// The message types that a state's scripts have registered. Both modules share it.
class Schema : private Proto::DescriptorPool::ErrorCollector {
public:
    /// Adds the files of a descriptor set, each after those it imports.
    void Add(std::string_view descriptorSet) {
        Proto::FileDescriptorSet files;
        if (!files.ParseFromArray(descriptorSet.data(), static_cast<int>(descriptorSet.size()))) {
            throw LuaException("not a descriptor set");
        }
        // The pool resolves imports as it builds, so a file listed before one it imports is
        // refused. Files built before a failure stay registered: if the third of three fails, the
        // first two remain usable.
        for (const auto& file : files.file()) {
            if (!m_pool.BuildFileCollectingErrors(file, this)) {
                throw LuaException(fmt::format("cannot register {}: {}", file.name(), m_lastError));
            }
        }
    }

    const Proto::DescriptorPool& Pool() const { return m_pool; }

    const Proto::Descriptor& Find(const std::string& typeName) const {
        const Proto::Descriptor* type = m_pool.FindMessageTypeByName(typeName);
        return type ? *type : throw LuaException(fmt::format("no message type '{}' is registered", typeName));
    }

    // The factory owns the prototype and the caller owns the new message, which must be destroyed
    // before the schema, since its layout belongs to the factory.
    std::unique_ptr<Proto::Message> NewMessage(const std::string& typeName) {
        return std::unique_ptr<Proto::Message>(m_factory.GetPrototype(&Find(typeName))->New());
    }

private:
    void AddError(const std::string&, const std::string& element, const Proto::Message*, ErrorLocation,
                  const std::string& problem) override {
        // Called once for each problem in a file, so the exception that Add throws tells of the
        // last one only.
        m_lastError = fmt::format("{}: {}", element, problem);
    }

    Proto::DescriptorPool m_pool;
    // Declared after the pool so that it is destroyed first: its prototypes refer to descriptors
    // that the pool owns.
    Proto::DynamicMessageFactory m_factory;
    std::string m_lastError;
};

Schema& SchemaOf(lua_State* lua) {
    return Convert<Schema>::Read(lua, lua_upvalueindex(1), Strictness::Strict);
}

std::string Name(lua_State* lua, int index) {
    return Convert<std::string>::Read(lua, index, Strictness::Strict);
}

/// The message that the arguments (type name, bytes) hold, or null.
std::unique_ptr<Proto::Message> Parse(lua_State* lua) {
    auto message = SchemaOf(lua).NewMessage(Name(lua, 1));
    const ByteSpan bytes = Stack::ReadBytes(lua, 2);
    // The partial parse accepts a message without its required fields, which IsInitialized then
    // checks. Broken bytes and missing fields thus both end as null, without the error that the
    // full parse would log.
    const bool parsed = message->ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size()));
    return parsed && message->IsInitialized() ? std::move(message) : nullptr;
}

// Bad bytes are an ordinary outcome for a script, so it gets nil and a message instead of an
// error. The type name at position 1 has already been read as a string by Parse.
int Malformed(lua_State* lua) {
    lua_pushnil(lua);
    lua_pushfstring(lua, "malformed %s", lua_tostring(lua, 1));
    return 2;
}

int Register(lua_State* lua) {
    SchemaOf(lua).Add(AsText(Stack::ReadBytes(lua, 1)));
    return 0;
}

int Encode(lua_State* lua) {
    const auto message = SchemaOf(lua).NewMessage(Name(lua, 1));
    MessageCodec::Fill(lua, 2, *message);
    // Checked before serialising, so that the error can name the required fields that the table
    // left out.
    if (!message->IsInitialized()) {
        throw LuaException(fmt::format("{} lacks {}", message->GetTypeName(), message->InitializationErrorString()));
    }
    Convert<std::string>::Push(lua, message->SerializeAsString());
    return 1;
}

int Decode(lua_State* lua) {
    const auto message = Parse(lua);
    if (!message) {
        return Malformed(lua);
    }
    MessageCodec::Push(lua, *message);
    return 1;
}

int ToText(lua_State* lua) {
    const auto message = Parse(lua);
    if (!message) {
        return Malformed(lua);
    }
    Convert<std::string>::Push(lua, message->ShortDebugString());
    return 1;
}

int HasType(lua_State* lua) {
    // Asks the pool directly because Find throws for an unknown name, which here is simply the
    // answer false.
    lua_pushboolean(lua, SchemaOf(lua).Pool().FindMessageTypeByName(Name(lua, 1)) != nullptr);
    return 1;
}

int Default(lua_State* lua) {
    MessageCodec::Push(lua, *SchemaOf(lua).NewMessage(Name(lua, 1)));
    return 1;
}

int Fields(lua_State* lua) {
    const Proto::Descriptor& type = SchemaOf(lua).Find(Name(lua, 1));
    lua_newtable(lua);
    for (int index = 0; index < type.field_count(); ++index) {
        lua_pushinteger(lua, type.field(index)->number());
        // The number is on top and the table just below it, hence -2; the call pops the number, so
        // the table is on top again for the next field.
        lua_setfield(lua, -2, type.field(index)->name().c_str());
    }
    return 1;
}

int Enumeration(lua_State* lua) {
    const auto* type = SchemaOf(lua).Pool().FindEnumTypeByName(Name(lua, 1));
    if (!type) {
        throw LuaException(fmt::format("no enumeration '{}' is registered", Name(lua, 1)));
    }
    // Keyed by name, so aliases survive: two names for the number 1 give two entries that both
    // hold 1.
    lua_newtable(lua);
    for (int index = 0; index < type->value_count(); ++index) {
        lua_pushinteger(lua, type->value(index)->number());
        lua_setfield(lua, -2, type->value(index)->name().c_str());
    }
    return 1;
}

// Leaves a new table holding the functions, which share the state's schema. On first use the stack
// goes from table, nil to table, schema, then to table, schema, schema; storing the copy in the
// registry leaves table, schema, just as when the schema was already there.
int OpenWithSchema(lua_State* lua, const luaL_Reg* functions) {
    constexpr const char* kSchemaKey = "protobuf_c.schema";
    lua_newtable(lua);
    lua_getfield(lua, LUA_REGISTRYINDEX, kSchemaKey);
    if (lua_isnil(lua, -1)) {
        lua_pop(lua, 1);
        Stack::PushObject(lua, ObjectReference(std::make_shared<Schema>()));
        lua_pushvalue(lua, -1);
        lua_setfield(lua, LUA_REGISTRYINDEX, kSchemaKey);
    }
    // Gives every function the schema as its upvalue and pops it, leaving the module's table on
    // top. The list must end with an empty entry.
    luaL_setfuncs(lua, functions, 1);
    return 1;
}

}  // namespace

int OpenProtobuf(lua_State* lua) {
    constexpr luaL_Reg kFunctions[] = {
        {"register", Guard<Register>}, {"encode", Guard<Encode>}, {"decode", Guard<Decode>}, {}};
    return OpenWithSchema(lua, kFunctions);
}

int OpenProtobufExtension(lua_State* lua) {
    constexpr luaL_Reg kFunctions[] = {{"has", Guard<HasType>},   {"default", Guard<Default>},
                                       {"fields", Guard<Fields>}, {"enum", Guard<Enumeration>},
                                       {"text", Guard<ToText>},   {}};
    return OpenWithSchema(lua, kFunctions);
}

}  // namespace Engine::Script
