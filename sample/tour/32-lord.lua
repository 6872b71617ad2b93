Driver.Stop("lord", function()
    Scenes.Go("hero")
    Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "hero" end, "the hero display")
    Displays.OpenLord()
    Driver.Until(function() return Displays.lord end, "the lord display")
    Driver.Frames(20)
    return Displays.CloseLord
end)
