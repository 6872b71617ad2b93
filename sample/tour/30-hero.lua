Driver.Stop("hero", function()
    Scenes.Go("hero")
    Driver.Until(function()
        return Driver.IsInGame() and Scenes.current and Scenes.current.name == "hero" and Hero.loaded
    end, "the hero display")
    -- The walk-in, and a rest in the idle pose.
    Driver.Frames(90)
end)
