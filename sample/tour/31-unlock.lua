Driver.Stop("unlock", function()
    Scenes.Go("unlock")
    Driver.Until(function()
        return Driver.IsInGame() and Scenes.current and Scenes.current.name == "unlock" and Unlock.placed
    end, "the unlock")
    -- The timeline waits for its hero and then plays.
    Driver.Frames(45)
end)
