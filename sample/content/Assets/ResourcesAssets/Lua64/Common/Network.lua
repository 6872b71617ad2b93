-- The game's side of the connection: its own messages, from id 9001, and the notice while it is being restored.

Network = {}

local handlers = {}
local waitingTip = ""

function Network.On(id, handler)
    handlers[id] = handler
end

function Network.Start() end

function Network.OnSocket(id, body)
    local handler = handlers[id]
    if handler then
        handler(body)
    end
end

function Network.DeserializeFailure(id)
    print("message " .. tostring(id) .. " could not be read")
end

-- The client's tip is only how many tries it has made of how many (" 1/3"), so the notice says what they are tries of.
function Network.SetWaitingTip(tip)
    waitingTip = L("正在重新连接服务器…") .. (tip or "")
    GameEvent.OnEvent("notice", waitingTip)
end

function Network.ShowWaiting()
    GameEvent.OnEvent("notice", waitingTip)
end

function Network.HideWaiting()
    GameEvent.OnEvent("notice", "")
end

--- This game keeps no account of who watched what.
function Network.RecordPlotVideo() end

GameEvent.On(Event.ON_GAME_RECONNECT, function()
    LuaHelper.ReconnectProtoAllReady()
end)
