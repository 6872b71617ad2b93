-- The world map in each weather, at High, below which the world leaves weather out.
local NAMES = { "sunny", "cloudy", "overcast", "rain", "snow", "blizzard", "sandstorm", "storm" }

for choice, name in ipairs(NAMES) do
    Driver.Stop("world-" .. name, function()
        Scenes.Go("world")
        Driver.Until(function() return Driver.IsInGame() and LuaHelper.CheckCameraMoveOver() end, "the world map")
        local quality = LuaHelper.GetDeviceQuality()
        LuaHelper.ChangeQuality(2)
        GameEvent.OnEvent(Event.QUALITY_CHANGED, 2)
        Engine.Preferences.SetInt(World.WEATHER_KEY, choice)
        World.ApplyWeather()
        Driver.Frames(160)
        return function()
            Engine.Preferences.SetInt(World.WEATHER_KEY, 1)
            World.ApplyWeather()
            LuaHelper.ChangeQuality(quality)
            GameEvent.OnEvent(Event.QUALITY_CHANGED, quality)
        end
    end)
end
