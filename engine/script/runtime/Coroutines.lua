local queue = {} -- waits, in the order they began
local waits = {} -- coroutine -> its wait
local stopped = setmetatable({}, { __mode = "k" })

-- Returns the error, with the coroutine's own traceback, when it fails.
local function resume(thread, ...)
    local ok, problem = coroutine.resume(thread, ...)
    if not ok then
        return debug.traceback(thread, tostring(problem))
    end
end

local function wait(seconds, frames)
    local thread = coroutine.running() or error("only a coroutine can wait", 2)
    local entry = { thread = thread, seconds = seconds, frames = frames }
    if not stopped[thread] then
        queue[#queue + 1], waits[thread] = entry, entry
    end
    -- A callback of the host runs in the coroutine that called it, and cannot yield: the wait is then dropped.
    local yielded, problem = pcall(coroutine.yield)
    waits[thread] = nil
    if not yielded then
        error(problem, 0)
    end
end

function Runtime.StartCoroutine(body, ...)
    local thread = coroutine.create(body)
    local failure = resume(thread, ...)
    if failure then
        error(failure, 0)
    end
    return thread
end

function Runtime.StopCoroutine(thread)
    if thread then
        stopped[thread], waits[thread] = true, nil
    end
end

function Runtime.WaitSeconds(seconds)
    return wait(tonumber(seconds) or 0, 1)
end

function Runtime.WaitFrames(count)
    return wait(0, tonumber(count) or 1)
end

return function(deltaTime)
    if #queue == 0 then
        return
    end
    local due = queue
    queue = {}
    for _, entry in ipairs(due) do
        if waits[entry.thread] == entry then
            entry.seconds, entry.frames = entry.seconds - deltaTime, entry.frames - 1
            if entry.seconds > 0 or entry.frames > 0 then
                queue[#queue + 1] = entry
            else
                waits[entry.thread] = nil
                local failure = resume(entry.thread)
                if failure then
                    Runtime.LogError(failure)
                end
            end
        end
    end
end
