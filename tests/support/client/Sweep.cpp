/*
 * Builds the text of a Lua chunk that calls the bound functions and variables of a script state
 * with sound, wrong and extreme arguments. Entries turns the binding catalogue into a Lua table,
 * SweepOptionsFromEnvironment settles the seed and share, and SweepScript passes both, with a
 * frame-stepping function, to the sweeper script. The script first gathers live and destroyed
 * objects, then walks the chosen tables. Its calls under test go through one function that draws
 * by hash, runs the call protected, and keeps returned objects as arguments for later calls.
 * Totals are left in the global SweepReport and in the returned line.
 */
#include "tests/support/client/Sweep.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/script/Catalogue.h"

namespace Testing {

namespace {

using Engine::Script::BoundMember;
using Engine::Script::BoundTable;

/// Calls that are never made, with why: they quit, restart, log out or delete what the run stands on.
constexpr std::pair<const char*, const char*> kLeftOut[] = {
    {"GameFramework.Tool.LuaHelper.AppQuit", "quits"},
    {"GameFramework.Tool.LuaHelper.ExitGame", "quits"},
    {"GameFramework.Tool.LuaHelper.EnterGame", "restarts the game in a new script state"},
    {"GameFramework.Tool.LuaHelper.ReturnLogin", "ends the script state and restarts at the login"},
    {"GameFramework.Tool.LuaHelper.LogoutAndReturnLogin", "ends the script state and restarts at the login"},
    {"GameFramework.Tool.LuaHelper.ReturnLoginAndCheckAndUpdate", "ends the script state and restarts the update"},
    {"GameFramework.Tool.LuaHelper.CloseSocket", "drops the connection, which ends in a return to the login"},
    {"GameFramework.Tool.LuaHelper.DeleteRoomCache", "deletes stored chat"},
    {"Hzn.Framework.Managers.ResourceLoader.DeleteAllResourceFiles", "deletes the downloaded content"},
    {"GameFramework.Agent.SDKLuaHelper.Restart", "restarts the application"},
    {"GameFramework.Agent.SDKLuaHelper.OrbitkitLogout", "logs out, which restarts at the login"},
};

/// Calls made only with nothing, nil, wrong types and destroyed objects, since on a live object they restart or end
/// the session. (Whatever destroys, disposes or deletes is swept so too, found by its name.)
constexpr const char* kWithoutLiveObjects[] = {
    "GameFramework.Manager.OnInit",
    "GameFramework.Manager.OnEnterGame",
    "GameFramework.Manager.OnReturnLogin",
    // A new language restarts the game at the login.
    "GameFramework.Data.LanguageManager.SwitchLanguage",
    "GameFramework.Data.LanguageManager.ReloadLanguage",
    "GameFramework.Data.LanguageManager.LoadNextLanguage",
};

/// Calls that do one thing a given number of times: a huge count is slow by design, so they get only small numbers.
constexpr const char* kCounting[] = {
    "GameFramework.WorldTool.MarchPressTest",
    "GameFramework.Tool.LuaHelper.WorldMarchPressTest",
    // The cells of a square of that side.
    "GameFramework.WorldTool.CreateArea",
    "GameFramework.WorldTool.CheckAreaCross",
    "GameFramework.Tool.LuaHelper.ShowMultiGrid",
    "GameFramework.Tool.LuaHelper.CreateAllianceArea",
    "GameFramework.Tool.LuaHelper.AddAllianceCastle",
    "GameFramework.Tool.LuaHelper.DrawMapArea",
    "GameFramework.OuterCityMgr.CreateAllianceArea",
};

/// In a running game, calls that leave the scene being swept too; a host without scenes makes them.
constexpr const char* kSceneSwitches[] = {
    "GameFramework.Tool.LuaHelper.SwitchScene",
    "GameFramework.Tool.LuaHelper.UnloadCurScene",
    "GameFramework.SceneBase.EnterScene",
    "GameFramework.SceneBase.LeaveScene",
};

// Turns a name into a Lua string literal by adding quotes alone, so Gui.Widget comes out as the
// same text between double quotes. Everything that Entries and SweepScript quote goes through
// here.
std::string Quoted(std::string_view text) {
    // A quote or a newline would break the literal, and a backslash would change its text, so such
    // a name stops the build of the script instead of giving a chunk that fails to parse or sweeps
    // under another name.
    if (text.find_first_of("\"\\\n") != std::string_view::npos) {
        throw std::invalid_argument(fmt::format("a bound name that needs escaping: {}", text));
    }
    return fmt::format("\"{}\"", text);
}

/// Whether MARCHLAND_SWEEP_ONLY, a list of prefixes separated by commas, lets the table be swept. The others still
/// give the sweep their classes and objects.
bool Chosen(std::string_view path) {
    // Unset, the variable lets every table through. Set to nothing, it lets none through, since
    // the loop has no prefix to try.
    const char* only = std::getenv("MARCHLAND_SWEEP_ONLY");
    if (only == nullptr) return true;
    for (std::string_view prefixes = only; !prefixes.empty();) {
        // Without a comma, find gives npos, which is cut to the length so that the rest is one
        // prefix. For "Gui,Engine.Tr" the first round tries "Gui" and drops 4 characters; the
        // second finds no comma, tries all 9 that are left, and drops min(10, 9) = 9, which ends
        // the loop. Without that second limit remove_prefix would run past the end.
        const size_t comma = std::min(prefixes.find(','), prefixes.size());
        // A plain text match that does not stop at a dot, so "Gui" also admits a path that starts
        // with "GuiX". An empty prefix, as before a leading comma, matches every path; a trailing
        // comma adds none.
        if (path.starts_with(prefixes.substr(0, comma))) return true;
        prefixes.remove_prefix(std::min(comma + 1, prefixes.size()));
    }
    return false;
}

// Writes the catalogue as a Lua table literal that the sweeper walks with ipairs. The field names
// here and those read in the script must change together, as must the numeric kinds. Trailing
// commas are legal in Lua tables, so no last element needs a case of its own, and an empty
// catalogue still gives a valid empty table.
std::string Entries(const Engine::Script::LuaState& state) {
    std::string entries = "{\n";
    for (const BoundTable& table : Engine::Script::Catalogue(state)) {
        // Dropped altogether, unlike a table with swept = false: the script gets no class, base or
        // object from it. Any path that merely begins with these letters is dropped too.
        if (table.path.starts_with("Driver")) continue;  // the test host's own
        // Doubled braces come out single from fmt, and a bool prints as true or false, which Lua
        // reads as it stands. The base is an empty string for a class without one; the script
        // turns that into nil, which ends its walk up the bases.
        entries += fmt::format("{{path = {}, kind = {}, base = {}, swept = {}, members = {{\n", Quoted(table.path),
                               static_cast<int>(table.kind), Quoted(table.base), Chosen(table.path));
        for (const BoundMember& member : table.members) {
            std::string signatures;
            // One entry for each overload. The parameters fill the array part and the results sit
            // under a key, so #signature in the script counts parameters alone. Parameters integer
            // and string with a boolean result give {"integer","string",results = {"boolean",}},
            // whose length is 2.
            for (const auto& signature : member.signatures) {
                signatures += "{";
                // The script picks arguments by this text: a known name such as integer or string,
                // a beginning of function, an ending of [] for a list, or the path of a class or
                // enumeration. A closing "..." is cut off before sound arguments are built.
                for (const std::string& parameter : signature.parameters) signatures += Quoted(parameter) + ",";
                signatures += "results = {";
                for (const std::string& result : signature.results) signatures += Quoted(result) + ",";
                // Appended as it is, not through fmt, so both braces stay: one closes the results,
                // the other the signature.
                signatures += "}},";
            }
            // The kind decides the treatment: 0 is called, 1 is read and, if writable, assigned,
            // and the rest is only read. For a variable the script takes the value's type from the
            // first result of the first signature, or "any" if there is none.
            entries += fmt::format("  {{name = {}, kind = {}, static = {}, writable = {}, signatures = {{{}}}}},\n",
                                   Quoted(member.name), static_cast<int>(member.kind), member.isStatic,
                                   member.isWritable, signatures);
        }
        entries += "}},\n";
    }
    return entries + "}";
}

// The sweeper. Kinds follow the catalogue: a table is 0 module, 1 library, 2 class, 3 enumeration; a member is
// 0 function, 1 variable, 2 constant.
constexpr const char* kSweeper = R"lua(
local tables, options, step = ...
if options.noJit then jit.off() jit.flush() end
local trace = os.getenv('MARCHLAND_SWEEP_TRACE') == '1'
local random = (function(seed)
    -- A small generator of our own, so that the draw is the same whatever else uses math.random.
    local state = seed % 2147483647
    if state <= 0 then state = 1 end
    return function() state = (state * 16807) % 2147483647; return state / 2147483647 end
end)(options.seed)

local function Resolve(path)
    local value = _G
    for part in path:gmatch('[^.]+') do
        if type(value) ~= 'table' then return nil end
        value = value[part]
    end
    return value
end

-- Classes, their bases, and how to tell an object's class: each class table holds its instances' __tostring.
local classes, classOf = {}, {}
for _, table in ipairs(tables) do
    if table.kind == 2 then
        local bound = Resolve(table.path)
        classes[table.path] = {base = table.base ~= '' and table.base or nil, table = bound}
        if type(bound) == 'table' and rawget(bound, '__tostring') then classOf[rawget(bound, '__tostring')] = table.path end
    end
end
local function Derives(path, from)
    while path do
        if path == from then return true end
        path = classes[path] and classes[path].base
    end
    return false
end
local function ClassOfValue(value)
    local meta = type(value) == 'userdata' and getmetatable(value)
    return meta and classOf[rawget(meta, '__tostring')]
end

-- Live objects by class, gathered from static variables, constructors, components and every call's results.
local pools, dead = {}, {}
local function Keep(value)
    local path = ClassOfValue(value)
    if not path or Runtime.IsNull(value) then return end
    local pool = pools[path] or {}
    pools[path] = pool
    if #pool < 6 then pool[#pool + 1] = value end
end
local function Live(path)
    local found = {}
    for class, pool in pairs(pools) do
        if Derives(class, path) then
            for _, object in ipairs(pool) do
                if not Runtime.IsNull(object) then found[#found + 1] = object end
            end
        end
    end
    return #found > 0 and found[1 + math.floor(random() * #found)] or nil
end
local function Dead(path)
    for class, object in pairs(dead) do
        if Derives(class, path) then return object end
    end
    return dead['Engine.SceneObject']
end

local huge = ('x'):rep(70000)
local numbers = {0, -1, 0.5, 1e300, -1e300, 0 / 0, 1 / 0, -1 / 0, -2147483648, 2147483647, 4294967296, 2 ^ 53, -2 ^ 63}
local texts = {'', huge, '\255\254\0x', 'ui://', '../../../etc/passwd', '%s%s%n', 'GameFramework', 'nil'}
local valueTypes = {Vector2 = true, Vector3 = true, Vector4 = true, Color = true, Quaternion = true, Matrix4 = true}

local Good
local function Element(name) return name:match('^(.*)%[%]$') end
Good = function(name, noLive)
    if name == 'integer' or name == 'number' or name == 'int64' then return 1 end
    if name == 'string' then return 'a' end
    if name == 'boolean' then return true end
    if name == 'any' then return 1 end
    if name == 'table' then return {} end
    if name == 'bytes' then return 'ab' end
    if name:sub(1, 8) == 'function' then return function() end end
    local element = Element(name)
    if element then return {Good(element, noLive)} end
    if valueTypes[name] then return _G[name].New(1, 1, 1, 1) end
    if classes[name] and not noLive then return Live(name) end
    local enumeration = Resolve(name)
    if type(enumeration) == 'table' and rawget(enumeration, 'IntToEnum') then return enumeration.IntToEnum(0) end
    return nil
end

-- Values that are wrong or extreme for a parameter of the type, sound ones aside.
local function Variants(name)
    local list = {false, 'x', {}, dead['Engine.SceneObject'] or 0}
    if name == 'integer' or name == 'number' or name == 'int64' or name == 'any' then
        for _, number in ipairs(numbers) do list[#list + 1] = number end
        if name == 'int64' then list[#list + 1] = Runtime.toint64(-1) end
    elseif name == 'string' or name == 'bytes' then
        for _, text in ipairs(texts) do list[#list + 1] = text end
        list[#list + 1] = 7
    elseif name:sub(1, 8) == 'function' then
        list[#list + 1] = function() error('raised by a callback') end
        list[#list + 1] = function() return 0 / 0, {}, 'x' end
    elseif Element(name) then
        local element = Element(name)
        list[#list + 1] = {nil, 1}
        list[#list + 1] = {false, 'x'}
        local extremes = {}
        for index, number in ipairs(numbers) do extremes[index] = number end
        list[#list + 1] = extremes
        list[#list + 1] = {Dead(element)}
    elseif valueTypes[name] then
        list[#list + 1] = _G[name].New(0 / 0, 1 / 0, -1 / 0, 1e300)
        list[#list + 1] = _G[name].New(-1e300, 0, 0 / 0, 0)
    elseif classes[name] then
        list[#list + 1] = Dead(name)
        list[#list + 1] = Live('Gui.Widget') or 1
        list[#list + 1] = Live('Engine.Transform') or 1
    end
    return list
end

local calls, raised, made = 0, 0, 0
-- What the test asserts: every function listed was reached, each kind of argument was tried, and how long the slowest
-- call took.
local report = {listed = 0, reached = 0, missing = {}, kinds = {}, slowest = 0, slowestCall = ''}
SweepReport = report
local function Kind(detail)
    if detail == '()' or detail == '(nil)' or detail == 'sound' or detail == 'read' then return detail end
    if type(detail) == 'number' then
        if detail ~= detail then return 'nan' end
        return (detail >= 1e6 or detail <= -1e6 or detail == -1) and 'extreme' or 'number'
    end
    if type(detail) == 'userdata' and Runtime.IsNull(detail) then return 'destroyed' end
    return type(detail)
end
local function Show(value)
    local ok, text = pcall(tostring, value)
    return ok and text:sub(1, 24) or type(value)
end
-- Whether a call is drawn depends on the seed, its member and its place among the member's calls alone, so that a
-- draw stays the same when MARCHLAND_SWEEP_ONLY sweeps less.
local drawing, ordinal = '', 0
local function Drawn()
    ordinal = ordinal + 1
    local hash = options.seed % 2147483647
    for index = 1, #drawing do hash = (hash * 31 + drawing:byte(index)) % 2147483647 end
    hash = (hash * 31 + ordinal) % 2147483647
    for _ = 1, 3 do hash = (hash * 16807) % 2147483647 end
    return hash / 2147483647 < options.share
end
local function Call(label, detail, f, args, count)
    calls = calls + 1
    if not Drawn() then return end
    made = made + 1
    if trace then io.stderr:write(label, ' ', Show(detail), '\n') end
    local kind = Kind(detail)
    report.kinds[kind] = (report.kinds[kind] or 0) + 1
    local started = os.clock()
    local results = {pcall(f, unpack(args, 1, count))}
    local took = os.clock() - started
    if took > report.slowest then report.slowest, report.slowestCall = took, label .. ' ' .. Show(detail) end
    if not results[1] then
        raised = raised + 1
        if trace and detail == 'sound' then io.stderr:write('  raised: ', tostring(results[2]), '\n') end
        if type(results[2]) ~= 'string' then error(label .. ' ' .. Show(detail) .. ' raised a ' .. type(results[2]) .. ', not a message') end
    else
        for index = 2, #results do Keep(results[index]) end
    end
    if made % 150 == 0 then step(1) end
end

local function SweepFunction(path, member, f, noLive)
    local label = path .. '.' .. member.name
    local counting = options.counting[label]
    Call(label, '()', f, {}, 0)
    Call(label, '(nil)', f, {nil}, 1)
    local longest = 1
    for _, signature in ipairs(member.signatures) do longest = math.max(longest, #signature) end
    for _, wrong in ipairs({true, 'x', {}, counting and -1 or 1e300, 0 / 0, dead['Engine.SceneObject'] or 0}) do
        local args = {}
        for index = 1, longest do args[index] = wrong end
        Call(label, wrong, f, args, longest)
    end
    for _, signature in ipairs(member.signatures) do
        local count = #signature
        if signature[count] == '...' then count = count - 1 end
        local good = {}
        for index = 1, count do good[index] = Good(signature[index], noLive) end
        Call(label, 'sound', f, good, count)
        for index = 1, count do
            for _, variant in ipairs(Variants(signature[index])) do
                local huge = counting and type(variant) == 'number' and not (variant < 1e6)
                if not huge and not (noLive and ClassOfValue(variant) and not Runtime.IsNull(variant)) then
                    local args = {unpack(good, 1, count)}
                    args[index] = variant
                    Call(label .. ' #' .. index, variant, f, args, count)
                end
            end
        end
    end
end

local function SweepVariable(path, member, owner)
    local label = path .. '.' .. member.name
    local get = function(object) return object[member.name] end
    local set = function(object, value) object[member.name] = value end
    local result = member.signatures[1] and member.signatures[1].results[1] or 'any'
    local objects = member.static and {owner} or {Live(path), Dead(path), false, 'x', {}}
    for _, object in ipairs(objects) do
        Call(label .. ' read', object, get, {object}, 1)
        if member.writable and (object == owner or (ClassOfValue(object) and not Runtime.IsNull(object))) then
            local ok, old = pcall(get, object)
            for _, variant in ipairs(Variants(result)) do Call(label .. ' =', variant, set, {object, variant}, 2) end
            Call(label .. ' =', nil, set, {object, nil}, 2)
            if ok then pcall(set, object, old) end
        end
    end
end

-- Objects to call with: what static variables hold, what constructors make, components on a sweep object of our own.
local host = Engine.SceneObject.New('SweepHost')
local doomed = Engine.SceneObject.New('SweepDoomed')
dead['Engine.SceneObject'] = Engine.SceneObject.New('SweepDead')
Keep(host); Keep(host.transform)
for _, table in ipairs(tables) do
    local bound = Resolve(table.path)
    if table.kind == 2 and type(bound) == 'table' then
        for _, member in ipairs(table.members) do
            if member.kind == 1 and member.static then pcall(function() Keep(bound[member.name]) end) end
        end
        if rawget(bound, 'New') then
            local ok, made = pcall(bound.New)
            if ok then Keep(made) end
        end
        if Derives(table.path, 'Engine.Component') then
            local name = table.path:match('([^.]+)$')
            local ok, component = pcall(host.AddComponent, host, name)
            if ok then Keep(component) end
            local ok, corpse = pcall(doomed.AddComponent, doomed, name)
            if ok and corpse then dead[table.path] = corpse end
        end
    end
end
local widget = Gui and Gui.Component and Gui.Component.New()
if widget then Keep(widget); local corpse = Gui.Component.New(); corpse:Dispose(); dead['Gui.Component'] = corpse end
dead['Engine.Transform'] = doomed.transform
doomed:Destroy()
dead['Engine.SceneObject']:Destroy()
step(2)

for _, table in ipairs(tables) do
    local bound = Resolve(table.path)
    if table.swept and type(bound) == 'table' then
        for _, member in ipairs(table.members) do
            local full = table.path .. '.' .. member.name
            drawing, ordinal = full, 0
            local noLive = options.noLive[full] or member.name:find('Destroy') or member.name:find('Dispose')
                or member.name:find('Delete')
            if options.leftOut[full] then
                -- listed with its reason by the host
            elseif member.kind == 0 then
                local f = rawget(bound, member.name)
                report.listed = report.listed + 1
                if type(f) == 'function' then
                    report.reached = report.reached + 1
                    SweepFunction(table.path, member, f, noLive)
                else
                    report.missing[#report.missing + 1] = full
                end
            elseif member.kind == 1 and not noLive then
                SweepVariable(table.path, member, bound)
            else
                Call(full, 'read', function() return bound[member.name] end, {}, 0)
            end
        end
    end
end
step(2)
host:Destroy()
step(1)
return string.format('%d calls drawn, %d made, %d raised a script error', calls, made, raised)
)lua";

}  // namespace

// The given share is the default for a run whose environment does not say otherwise. inGame keeps
// its default of false, so a caller that sweeps a running game has to set it afterwards.
SweepOptions SweepOptionsFromEnvironment(double share) {
    SweepOptions options;
    // Drawn within the generator's range, 1 to 2^31 - 2, and given as it is: the seed that a run prints repeats it.
    options.seed = std::random_device{}() % 2147483646 + 1;
    options.share = share;
    // Text that does not start with a number makes stoul throw, which ends the set-up rather than
    // sweeping with another draw. The script reduces the seed modulo 2147483647, and starts its
    // generator at 1 if that leaves 0, since a state of 0 would multiply to 0 for ever.
    if (const char* seed = std::getenv("MARCHLAND_SWEEP_SEED")) options.seed = static_cast<uint32_t>(std::stoul(seed));
    // The script makes a call when its hash divided by 2147483647 is below the share. The hash is
    // at most 2147483646, so 1.0 makes every call and 0.0 none. A value of 7 is cut to 1 and -1 to
    // 0; text that atof cannot read counts as 0, so nothing is called.
    if (const char* wanted = std::getenv("MARCHLAND_SWEEP")) {
        options.share = std::string_view(wanted) == "all" ? 1.0 : std::clamp(std::atof(wanted), 0.0, 1.0);
    }
    // Only the exact text 0 turns compilation off. The null test has to come first, as a
    // string_view must not be built from null. The script then switches the compiler off and
    // flushes compiled traces before its first call, and does not switch it back on.
    const char* jit = std::getenv("MARCHLAND_SWEEP_JIT");
    options.noJit = jit != nullptr && std::string_view(jit) == "0";
    return options;
}

// The step text is pasted in unquoted, so it must be a Lua expression that gives a function taking
// a number of frames. The script calls it after destroying its sample objects, after every 150
// calls made, and at the end. A function with one integer parameter has 26 calls to draw from: one
// without arguments, one with nil, six with a wrong value, one sound, and 17 variants (4 general,
// 13 numbers). An error that is not a string stops the whole sweep.
std::string SweepScript(const Engine::Script::LuaState& state, const SweepOptions& options, std::string_view step) {
    // Keys are full names, table path, dot and member, and the script looks them up exactly; a key
    // that matches no member has no effect. A member found here is neither called nor counted as
    // listed. The script tests only that an entry exists, so the reason is there for the reader.
    std::string leftOut = "{";
    for (const auto& [name, why] : kLeftOut) leftOut += fmt::format("[{}] = {},", Quoted(name), Quoted(why));
    // These join the same table, so in a game they are skipped like the rest; otherwise they are
    // swept as ordinary functions.
    if (options.inGame) {
        for (const char* name : kSceneSwitches) leftOut += fmt::format("[{}] = 'leaves the scene',", Quoted(name));
    }
    leftOut += "}";
    // For a function named here, the script draws no live object for a class parameter and drops
    // variants that are live objects; destroyed ones still go in. A variable named here is only
    // read, never assigned.
    std::string noLive = "{";
    for (const char* name : kWithoutLiveObjects) noLive += fmt::format("[{}] = true,", Quoted(name));
    noLive += "}";
    // For these the script skips each numeric variant that is not below a million, a test that
    // also catches NaN because it compares false. Of the 13 numbers six drop out, which leaves 20
    // calls instead of 26 for one integer parameter. The round that fills every argument with one
    // wrong value uses -1 in place of 1e300.
    std::string counting = "{";
    for (const char* name : kCounting) counting += fmt::format("[{}] = true,", Quoted(name));
    counting += "}";
    // The sweeper goes in as an argument, not as part of the format, so fmt leaves its braces
    // alone. Wrapping it in a function called on the spot fills its "..." with the tables, the
    // options and the step function, in the order in which its first line unpacks them; the outer
    // return hands its summary line to the caller.
    return fmt::format(
        "return (function(...)\n{}\nend)({}, {{seed = {}, share = {}, leftOut = {}, counting = {}, noLive = {}, "
        "noJit = {}}}, {})",
        kSweeper, Entries(state), options.seed, options.share, leftOut, counting, noLive, options.noJit, step);
}

}  // namespace Testing
