local M = {}
local collectable = { table = true, ["function"] = true, userdata = true, thread = true }
local snapshots = setmetatable({}, { __mode = "k" })

local function visitTable(object, path, reach)
    local meta = debug.getmetatable(object)
    local mode = meta and rawget(meta, "__mode")
    mode = type(mode) == "string" and mode or ""
    local weakKeys, weakValues = mode:find("k"), mode:find("v")
    for key, value in next, object do
        if not weakKeys then
            reach(key, path, ".(key)")
        end
        if not weakValues and collectable[type(value)] then
            reach(value, path, collectable[type(key)] and "[(object)]" or "." .. tostring(key))
        end
    end
end

local function visitFunction(object, path, reach)
    for index = 1, math.huge do
        local name, value = debug.getupvalue(object, index)
        if not name then
            break
        end
        reach(value, path, ".(upvalue " .. name .. ")")
    end
end

local function visitThread(object, path, reach)
    for level = 0, math.huge do
        local frame = debug.getinfo(object, level, "f")
        if not frame then
            break
        end
        reach(frame.func, path, ".(frame)")
        for index = 1, math.huge do
            local name, value = debug.getlocal(object, level, index)
            if not name then
                break
            end
            reach(value, path, ".(local " .. name .. ")")
        end
    end
end

local visitors = { table = visitTable, ["function"] = visitFunction, thread = visitThread }

-- Breadth first, so that each object is named by a shortest path.
function M.take()
    local found, queue, paths = {}, {}, {}
    local function reach(object, path, step)
        if collectable[type(object)] and not paths[object] and not snapshots[object] then
            queue[#queue + 1], paths[object] = object, path .. step
            found[string.format("%s: %p", type(object), object)] = paths[object]
        end
    end
    local running = coroutine.running()
    reach(_G, "_G", "")
    reach(debug.getregistry(), "registry", "")
    for _, object in ipairs(queue) do
        local visit = visitors[type(object)]
        if visit and not rawequal(object, running) then
            visit(object, paths[object], reach)
        end
        reach(debug.getmetatable(object), paths[object], ".(metatable)")
        reach(debug.getfenv(object), paths[object], ".(environment)")
    end
    snapshots[found] = true
    return found
end

function M.difference(before, after)
    local new = {}
    for address, path in pairs(after) do
        if before[address] ~= path then
            new[address] = path
        end
    end
    snapshots[new] = true
    return new
end

return M
