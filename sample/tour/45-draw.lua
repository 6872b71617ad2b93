Driver.Stop("draw", function()
    Scenes.Go("draw")
    Driver.Until(function()
        return Driver.IsInGame() and Scenes.current and Scenes.current.name == "draw"
    end, "the ten-fold draw")
    -- The callback comes a second before the timeline's end, which then holds its last shot.
    Draw.Tap()
    Driver.Until(function() return Draw.due end, "the draw's early callback")
    Driver.Frames(45)
end)
