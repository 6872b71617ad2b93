-- Passes the client's events, and the game's own, to whoever listens.

GameEvent = {}

local listeners = {}

function GameEvent.On(id, listener)
    listeners[id] = listeners[id] or {}
    table.insert(listeners[id], listener)
end

function GameEvent.OnEvent(id, ...)
    for _, listener in ipairs(listeners[id] or {}) do
        listener(...)
    end
end
