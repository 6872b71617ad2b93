-- The ten-fold draw. The client plays the set's timeline; the rules hear early, before its end, that the prizes may show.

Draw = { due = false, skipped = nil }

local EARLY = 1

function Draw.Play()
    Draw.due, Draw.skipped = false, nil
    LuaHelper.TheTenLuckCameraActive(true)
    LuaHelper.TheTenLuckPlayTimeLine(function(skipped)
        Draw.due, Draw.skipped = true, skipped
        GameEvent.OnEvent("notice", L("十件奖励到手！点击再抽一次"))
    end, EARLY)
end

function Draw.Skip()
    LuaHelper.TheTenLuckSkipTimeLine(true)
end

--- The player's tap: the first plays the draw, one while it plays skips to the prizes, and one after draws again.
function Draw.Tap()
    if not Draw.started then
        Draw.started = true
        GameEvent.OnEvent("notice", "")
        Draw.Play()
    elseif not Draw.due then
        Draw.Skip()
    else
        GameEvent.OnEvent("notice", "")
        LuaHelper.TheTenLuckBackToOriCamera()
        Draw.Play()
    end
end

-- The player starts the draw once the set stands; the scene has nothing to play before that.
Scenes.Add {
    name = "draw", title = "抽奖", type = 8,
    Enter = function()
        Draw.started = false
        GameEvent.OnEvent("notice", L("点击开箱"))
        GameEvent.OnEvent("stage", Draw.Tap)
    end,
    Leave = function()
        GameEvent.OnEvent("notice", "")
        GameEvent.OnEvent("stage", nil)
    end,
}
