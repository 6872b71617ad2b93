/*
 * Cuts a name at its dots and keeps each part in the Lua registry, caching the keys.
 */
#include "engine/script/runtime/DottedNames.h"

#include <algorithm>

#include <luajit-2.1/lua.hpp>

namespace Engine::Script {

const std::vector<int>& DottedNames::Add(lua_State* lua, std::string_view name) {
    std::vector<int> parts;
    // `<=` gives an empty name or a trailing dot an empty last part.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('.', start), name.size());
        lua_pushlstring(lua, name.data() + start, end - start);
        parts.push_back(luaL_ref(lua, LUA_REGISTRYINDEX));
        start = end + 1;
    }
    return m_parts.emplace(name, std::move(parts)).first->second;
}

}  // namespace Engine::Script
