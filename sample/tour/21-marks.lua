local function Cell(east, south) return LuaHelper.GetMyCastleIdx() + east + 720 * south end

-- A territory of the player's alliance that touches the one round the player's castle, another alliance's beside
-- them, and two routes.
Driver.Stop("world-borders", function()
    Driver.Visit("world")
    local own = LuaHelper.DataMgr().m_playerData.AllianceId
    local territories = { { Cell(-3, -2), own }, { Cell(3, -2), 99 } }
    for _, territory in ipairs(territories) do
        local centre, alliance = unpack(territory)
        local cells = GameFramework.WorldTool.CreateArea(centre, 3, true)
        for _, cell in ipairs(cells) do cell.belongAlliance = alliance end
        LuaHelper.DrawMapArea(centre, 3, alliance, cells)
    end
    LuaHelper.DrawLine(Cell(0, 0), Cell(-8, 1), 1, 1, 1, 1, 1, 1, 1, 1, 2, false, true)
    LuaHelper.DrawLine(Cell(0, 0), Cell(20, -4), 1, 1, 1, 1, 1, 0.2, 0.2, 1, 2, true, true)
    Driver.Frames(3)
    return function()
        LuaHelper.ClearLine()
        for _, territory in ipairs(territories) do LuaHelper.RemoveMpaArea(territory[1]) end
    end
end)

-- A placement that reaches onto the castle and into the lake.
Driver.Stop("world-placement", function()
    Driver.Visit("world")
    LuaHelper.GoToIdx(Cell(2, 0))
    LuaHelper.SetOuterCityEditMode(true, "3;2;1;2")
    Driver.Frames(3)
    return function() LuaHelper.SetOuterCityEditMode(false, "") end
end)
