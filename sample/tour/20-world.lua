local function Visit(x, y)
    Scenes.Go("world")
    Driver.Until(function() return Driver.IsInGame() and LuaHelper.CheckCameraMoveOver() end, "the world map")
    LuaHelper.GoToIdx(x and LuaHelper.GridPosToIdx(x, y) or LuaHelper.GetMyCastleIdx())
    Driver.Frames(3)
end

Driver.Stop("world", function() Visit() end)
Driver.Stop("world-north", function() Visit(300, 170) end)
Driver.Stop("world-south", function() Visit(400, 640) end)

-- A fight of the server's marches round a monster, with the castles and badges of their alliances behind.
Driver.Stop("world-fight", function()
    Visit()
    local fights = GameFramework.MarchFightControl.Instance
    local centre = Driver.Until(function()
        for _, march in ipairs(WorldUnits.marches) do
            if fights:FightMarchCount(march.to) > 0 then return march.to end
        end
    end, "a fight")
    LuaHelper.GoToIdx(GameFramework.WorldTool.WorldPosToIdx(centre))
    Driver.Frames(20)
end)

-- The herald's story over the player's castle: the banner has risen with the castle's badge, and sparks burst.
Driver.Stop("world-herald", function()
    Visit()
    local ended = false
    World.PlayHerald(function() ended = true end)
    Driver.Frames(132)
    return function() Driver.Until(function() return ended end, "the herald's end") end
end)
