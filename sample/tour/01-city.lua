Driver.Stop("city", function()
    Scenes.Go("city")
    Driver.Until(function()
        return Driver.IsInGame() and Scenes.current.name == "city"
    end, "the city")
    Driver.Frames(20)
end)
