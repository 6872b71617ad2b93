#include <stdexcept>

#include "engine/script/modules/Modules.h"

extern "C" int luaopen_lpeg(lua_State* lua);

namespace Engine::Script {
namespace {

// The pattern library compiles and checks a pattern by recursion over its tree, so that one nested many thousands deep
// overflows the native stack. Every constructor and operator is wrapped here to count how deep what it makes nests,
// and to refuse with a script error past a bound that no grammar of sense comes near.
constexpr const char* kBound = R"lua(
local lpeg, deepest = ...
local depths = setmetatable({}, { __mode = 'k' })
local function DepthOf(value)
    if lpeg.type(value) == 'pattern' then return depths[value] or 1 end
    if type(value) ~= 'table' then return 1 end
    local depth = 0
    for _, rule in pairs(value) do depth = math.max(depth, DepthOf(rule)) end
    return depth + 1
end
local function Bounded(make)
    return function(...)
        local depth = 0
        for index = 1, select('#', ...) do depth = math.max(depth, DepthOf((select(index, ...)))) end
        if depth >= deepest then error('a pattern may nest at most ' .. deepest .. ' deep', 2) end
        local made = make(...)
        if lpeg.type(made) == 'pattern' then depths[made] = depth + 1 end
        return made
    end
end
for _, name in ipairs { 'P', 'S', 'R', 'V', 'B', 'C', 'Carg', 'Cb', 'Cc', 'Cf', 'Cg', 'Cmt', 'Cp', 'Cs', 'Ct', 'match' } do
    if lpeg[name] then lpeg[name] = Bounded(lpeg[name]) end
end
local meta = getmetatable(lpeg.P(true))
for _, name in ipairs { '__add', '__sub', '__mul', '__div', '__mod', '__pow', '__unm', '__len' } do
    if meta[name] then meta[name] = Bounded(meta[name]) end
end
-- Nor may a script store a finalizer of its own beside the library's: raised into the collector, its error would leave
-- it from inside compiled code, whose unwinding crashes the process.
meta.__metatable = false
return lpeg
)lua";

constexpr int kDeepestPattern = 1000;

}  // namespace

int OpenBoundedLpeg(lua_State* lua) {
    luaopen_lpeg(lua);
    if (luaL_loadbuffer(lua, kBound, std::char_traits<char>::length(kBound), "=lpeg bound") != 0) lua_error(lua);
    lua_insert(lua, -2);
    lua_pushinteger(lua, kDeepestPattern);
    lua_call(lua, 2, 1);
    return 1;
}

}  // namespace Engine::Script
