#include <stdexcept>

#include "engine/script/modules/Modules.h"

extern "C" int luaopen_lpeg(lua_State* lua);

namespace Engine::Script {
namespace {

// The pattern library compiles and checks a pattern by recursion over its tree, so that one nested many thousands deep
// overflows the native stack; and every operator copies the trees it is given, so that `p = p * p` doubles what the
// next one copies. Every constructor and operator is wrapped here to work out, before the library sees them, how deep
// and how large what it would make is, and to refuse with a script error past bounds that no grammar of sense comes
// near. The library takes only patterns (and the first rule's name) as the values of a grammar, so a grammar is
// measured by its values alone: a table within it, however often it stands there or however it nests, is the
// library's to refuse, and is never walked.
constexpr const char* kBound = R"lua(
local lpeg, deepest, largest, NodesOf = ...
local depths = setmetatable({}, { __mode = 'k' })

-- How deep a value nests and how many nodes its tree would hold as a pattern.
local function Measure(value, grammar)
    if lpeg.type(value) == 'pattern' then return depths[value] or 1, NodesOf(value) end
    local kind = type(value)
    if kind == 'string' then return 1, 2 * #value + 1 end
    if kind == 'number' then return 1, 2 * math.abs(value) + 1 end
    if kind ~= 'table' or not grammar then return 1, 2 end
    local depth, nodes = 0, 1
    for _, rule in pairs(value) do
        local ruleDepth, ruleNodes = Measure(rule, false)
        depth, nodes = math.max(depth, ruleDepth), nodes + ruleNodes + 1
    end
    return depth + 1, nodes
end

-- Which arguments are patterns, how many copies of them the result holds, and how many levels it nests them under.
local function OfFirst(...) return 1, 1, 1 end
local function OfBoth(...) return 2, 1, 1 end
-- p ^ -n holds up to n copies, each nested in the choice of the one before, which the library compiles by recursion.
local function OfPower(_, count)
    local n = tonumber(count) or 0
    return 1, math.abs(n) + 1, n < 0 and -n or 1
end

local function Bounded(make, Shape)
    return function(...)
        local patterns, copies, levels = Shape(...)
        local depth, nodes = 0, 0
        for index = 1, math.min(patterns, select('#', ...)) do
            local argumentDepth, argumentNodes = Measure((select(index, ...)), true)
            depth, nodes = math.max(depth, argumentDepth), nodes + argumentNodes + 2
        end
        if depth + levels > deepest then error('a pattern may nest at most ' .. deepest .. ' deep', 2) end
        if nodes * copies > largest then error('a pattern may hold at most ' .. largest .. ' nodes', 2) end
        local made = make(...)
        if lpeg.type(made) == 'pattern' then depths[made] = depth + levels end
        return made
    end
end
for _, name in ipairs { 'P', 'B', 'C', 'Cf', 'Cg', 'Cmt', 'Cs', 'Ct', 'match' } do
    if lpeg[name] then lpeg[name] = Bounded(lpeg[name], OfFirst) end
end
local meta = getmetatable(lpeg.P(true))
local shapes = { __add = OfBoth, __sub = OfBoth, __mul = OfBoth, __div = OfFirst, __mod = OfFirst, __unm = OfFirst,
    __len = OfFirst, __pow = OfPower }
for name, Shape in pairs(shapes) do
    if meta[name] then meta[name] = Bounded(meta[name], Shape) end
end
-- Nor may a script store a finalizer of its own beside the library's: raised into the collector, its error would leave
-- it from inside compiled code, whose unwinding crashes the process.
meta.__metatable = false
return lpeg
)lua";

constexpr int kDeepestPattern = 1000;
/// Nodes of one pattern's tree; a text of half this many characters fits. The worst shape of this size, a chain of
/// choices as deep as may be, compiles in a fraction of a second.
constexpr int kLargestPattern = 1 << 18;
/// A tree node of the pattern library: a tag, a capture kind, a key and an offset or character.
constexpr std::size_t kNodeSize = 8;

/// The nodes of a pattern's tree, which the library keeps after a short header in the pattern's own block.
int NodesOf(lua_State* lua) {
    lua_pushinteger(lua, static_cast<lua_Integer>(lua_objlen(lua, 1) / kNodeSize));
    return 1;
}

}  // namespace

int OpenBoundedLpeg(lua_State* lua) {
    luaopen_lpeg(lua);
    if (luaL_loadbuffer(lua, kBound, std::char_traits<char>::length(kBound), "=lpeg bound") != 0) lua_error(lua);
    lua_insert(lua, -2);
    lua_pushinteger(lua, kDeepestPattern);
    lua_pushinteger(lua, kLargestPattern);
    lua_pushcfunction(lua, NodesOf);
    lua_call(lua, 4, 1);
    return 1;
}

}  // namespace Engine::Script
