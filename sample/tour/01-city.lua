Driver.Stop("city", function()
    Scenes.Go("city")
    Driver.Until(function()
        return Driver.IsInGame() and Scenes.current.name == "city"
    end, "the city")
    Driver.Frames(20)
end)

-- Commanders appointed at the arena fade in and walk in.
Driver.Stop("city-appointment", function()
    Driver.Visit("city")
    LuaHelper.PlayCBDelegationAnimation("hall", 3, function() end)
    Driver.Frames(75)
end)
