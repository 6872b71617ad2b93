-- Back in the city from a show at Low, the city stands in its weather's light from the first frame it is drawn, not in
-- the light of no weather until its crowds are ready.
Driver.Stop("city-light", function()
    local function In(name) return Driver.IsInGame() and Scenes.current and Scenes.current.name == name end
    Driver.Visit("city")
    local quality = LuaHelper.GetDeviceQuality()
    LuaHelper.ChangeQuality(0)
    GameEvent.OnEvent(Event.QUALITY_CHANGED, 0)
    Scenes.Go("unlock")
    Driver.Until(function() return In("unlock") and Unlock.placed end, "the unlock")
    local change, lit = LuaHelper.ChangeCityWeather, nil
    LuaHelper.ChangeCityWeather = function(...)
        lit = lit or In("city")
        return change(...)
    end
    Scenes.Go("city")
    local drawn = 0
    while drawn < 2 do
        Driver.Frames(1)
        if In("city") then drawn = drawn + 1 end
    end
    LuaHelper.ChangeCityWeather = change
    assert(lit, "the city's weather was set by its first frames")
    return function()
        LuaHelper.ChangeQuality(quality)
        GameEvent.OnEvent(Event.QUALITY_CHANGED, quality)
    end
end)
