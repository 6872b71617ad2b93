local function Visit(x, y)
    Scenes.Go("world")
    Driver.Until(function() return Driver.IsInGame() and LuaHelper.CheckCameraMoveOver() end, "the world map")
    LuaHelper.GoToIdx(x and LuaHelper.GridPosToIdx(x, y) or LuaHelper.GetMyCastleIdx())
    Driver.Frames(3)
end

Driver.Stop("world", function() Visit() end)
Driver.Stop("world-north", function() Visit(300, 170) end)
Driver.Stop("world-south", function() Visit(400, 640) end)
