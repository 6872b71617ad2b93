Driver.Stop("battle", function()
    Scenes.Go("battle")
    Driver.Until(function()
        return Driver.IsInGame() and Scenes.current and Scenes.current.name == "battle" and Battle.ready
    end, "the battle ground")
    -- The server's report arrives, and its third round is the knight's second close-up.
    Driver.Until(function() return Battle.report end, "the battle report")
    Driver.Until(function() return Battle.round >= 3 end, "the third round")
    Driver.Frames(4)
end)
