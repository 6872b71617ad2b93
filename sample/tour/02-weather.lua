-- The city at each time of day and in each weather, all at High, below which the city leaves weather out.
local function Weather(name, choice, frames)
    Driver.Stop(name, function()
        Scenes.Go("city")
        Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "city" end, "the city")
        local quality = LuaHelper.GetDeviceQuality()
        LuaHelper.ChangeQuality(2)
        GameEvent.OnEvent(Event.QUALITY_CHANGED, 2)
        Engine.Preferences.SetInt(City.WEATHER_KEY, choice)
        City.ApplyWeather()
        Driver.Frames(frames)
        return function()
            Engine.Preferences.SetInt(City.WEATHER_KEY, 2)
            City.ApplyWeather()
            LuaHelper.ChangeQuality(quality)
            GameEvent.OnEvent(Event.QUALITY_CHANGED, quality)
        end
    end)
end

Weather("city-noon", 2, 5)
Weather("city-night", 3, 5)
Weather("city-rain", 4, 20)
Weather("city-snow", 5, 40)
