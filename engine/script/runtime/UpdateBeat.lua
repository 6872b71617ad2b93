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
