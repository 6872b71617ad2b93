Driver.Stop("battle", function()
    Scenes.Go("battle")
    Driver.Until(function()
        return Driver.IsInGame() and Scenes.current and Scenes.current.name == "battle" and Battle.ready
    end, "the battle ground")
    -- The server's report arrives, and its first round is the knight's close-up.
    Driver.Until(function() return Battle.report end, "the battle report")
    Driver.Until(function() return Battle.round >= 1 end, "the first round")
    Driver.Frames(4)
end)
