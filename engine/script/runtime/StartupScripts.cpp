/*
 * Holds two Lua chunks as text, one for update listeners and one for coroutines. Each chunk adds
 * functions to the `Runtime` table, which must exist before it runs, and returns a function that
 * moves it on by one beat. What a chunk remembers between beats lies in its locals, shared by the
 * functions it adds and the one it returns.
 */
#include "engine/script/runtime/Libraries.h"

namespace Engine::Script {

// Adding a callback again with the same `self` first takes out the old entry, so the pair is
// listed once and moves to the end. The `removed` mark reaches a beat already under way, which
// skips that entry, while a listener added during a beat waits for the next one. A failing
// listener does not stop the others: the errors are joined and raised once all have run. `time` is
// changed in place, so a script may keep hold of `Runtime.Time`.
const std::string_view kUpdateBeatScript = R"lua(
local time = { deltaTime = 0, unscaledDeltaTime = 0, time = 0, unscaledTime = 0, frameCount = 0 }
Runtime.Time = time

-- Replaced, never changed, so that a beat goes on with the list that it began with.
local listeners = {}

local function without(callback, self)
    local others = {}
    for _, listener in ipairs(listeners) do
        if listener.callback == callback and listener.self == self then
            listener.removed = true
        else
            others[#others + 1] = listener
        end
    end
    return others
end

function Runtime.AddUpdate(callback, self)
    assert(type(callback) == "function", "an update listener is a function")
    listeners = without(callback, self)
    listeners[#listeners + 1] = { callback = callback, self = self }
end

function Runtime.RemoveUpdate(callback, self)
    listeners = without(callback, self)
end

local function traced(problem)
    local text = tostring(problem)
    return text:find("\nstack traceback:", 1, true) and text or debug.traceback(text, 2)
end

return function(deltaTime, unscaledDeltaTime)
    time.deltaTime, time.unscaledDeltaTime = deltaTime, unscaledDeltaTime
    time.time, time.unscaledTime = time.time + deltaTime, time.unscaledTime + unscaledDeltaTime
    time.frameCount = time.frameCount + 1

    local failure
    for _, listener in ipairs(listeners) do
        if not listener.removed then
            local ok, problem
            if listener.self == nil then
                ok, problem = xpcall(listener.callback, traced, deltaTime, unscaledDeltaTime)
            else
                ok, problem = xpcall(listener.callback, traced, listener.self, deltaTime, unscaledDeltaTime)
            end
            if not ok then
                failure = failure and failure .. "\n" .. problem or problem
            end
        end
    end
    if failure then
        error(failure, 0)
    end
end
)lua";

// An entry counts only while `waits` still holds it, so stopping a coroutine just clears that and
// the beat drops the entry. The queue is swapped before anything resumes, so a wait begun during a
// beat is first counted down in the next. Both seconds and frames must run out:
// `WaitSeconds(0.05)` with beats of 0.02 leaves 0.03, 0.01, then -0.01, and resumes on the third.
// A body runs at once up to its first wait.
const std::string_view kCoroutineScript = R"lua(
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
)lua";

}  // namespace Engine::Script
