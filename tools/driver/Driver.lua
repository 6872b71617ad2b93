-- The waiting half of the table `Driver`. `Native` has what the host does at once.
local Native, stops = Driver.Native, {}
local kPatienceFrames = 3000

function Driver.Frames(count)
    for _ = 1, count or 1 do Runtime.WaitFrames(1) end
end

function Driver.Until(condition, what)
    for _ = 1, kPatienceFrames do
        local result = condition()
        if result then return result end
        Runtime.WaitFrames(1)
    end
    error("gave up waiting for " .. (what or "a condition"), 2)
end

for _, gesture in ipairs { "Tap", "Drag", "Wheel", "Type" } do
    Driver[gesture] = function(...)
        Native[gesture](...)
        Driver.Until(Native.IsIdle)
        Driver.Frames(2)
    end
end

Driver.Screenshot, Driver.Expect, Driver.IsInGame = Native.Screenshot, Native.Expect, Native.IsInGame
Driver.Draws = Native.Draws
Driver.Stops = {}

-- A stop named again keeps its place and walks the later way, so that a script may walk a stop of the tour its own way.
function Driver.Stop(name, walk)
    if not stops[name] then table.insert(Driver.Stops, name) end
    stops[name] = walk
end

local leave

function Driver.Visit(name)
    local walk = stops[name] or error("the tour has no stop " .. tostring(name), 2)
    if leave then leave() end
    leave = nil
    local result = walk()
    leave = type(result) == "function" and result or nil
end

local function Print(...)
    local texts = {}
    for i = 1, select("#", ...) do texts[i] = tostring((select(i, ...))) end
    Native.Write(table.concat(texts, "\t") .. "\n")
end

function Native.Start(source, name)
    local chunk, problem = loadstring(source, "@" .. name)
    if not chunk then return Native.Finish(problem) end
    setfenv(chunk, setmetatable({ print = Print }, { __index = _G, __newindex = _G }))
    Runtime.StartCoroutine(function()
        local ok, problem = xpcall(chunk, function(raised) return debug.traceback(tostring(raised), 2) end)
        Native.Finish(not ok and problem or nil)
    end)
end
