#include "engine/script/LuaTable.h"

#include "engine/script/runtime/LuaCall.h"
#include "engine/script/runtime/Stack.h"

namespace Engine::Script {

LuaValue LuaTable::Get(const LuaValue& key) const {
    LuaCall call(Owner());
    if (!call) {
        return {};
    }
    lua_pushcfunction(call.Lua(), Stack::GetField);
    return call.RunWith({*this, key}).front();
}

void LuaTable::Set(const LuaValue& key, const LuaValue& value) const {
    if (LuaCall call(Owner()); call) {
        lua_pushcfunction(call.Lua(), Stack::SetField);
        call.RunWith({*this, key, value});
    }
}

LuaValues LuaTable::Elements() const {
    LuaValues elements;
    if (LuaCall call(Owner()); call) {
        lua_State* lua = call.Lua();
        Push(lua);
        const int table = lua_gettop(lua);
        for (int position = 1, count = Stack::ArrayLength(lua, table); position <= count; ++position) {
            lua_rawgeti(lua, table, position);
            elements.push_back(Stack::ReadValue(lua, table + 1));
            lua_pop(lua, 1);
        }
    }
    return elements;
}

std::vector<std::pair<LuaValue, LuaValue>> LuaTable::Entries() const {
    std::vector<std::pair<LuaValue, LuaValue>> entries;
    if (LuaCall call(Owner()); call) {
        lua_State* lua = call.Lua();
        Push(lua);
        const int table = lua_gettop(lua);
        Stack::Reserve(lua, 2);
        lua_pushnil(lua);
        while (lua_next(lua, table) != 0) {
            entries.emplace_back(Stack::ReadValue(lua, table + 1), Stack::ReadValue(lua, table + 2));
            lua_pop(lua, 1);
        }
    }
    return entries;
}

std::optional<LuaValues> LuaTable::CallMethod(std::string_view name, LuaArguments arguments) const {
    LuaValues withSelf{*this};
    const LuaFunction method = Get(name).ToFunction();
    if (!method) {
        return std::nullopt;
    }
    withSelf.insert(withSelf.end(), arguments.begin(), arguments.end());
    return method.Call(withSelf);
}

}  // namespace Engine::Script
