Driver.Stop("battle", function()
    Scenes.Go("battle")
    Driver.Until(function()
        return Driver.IsInGame() and Scenes.current and Scenes.current.name == "battle" and Battle.ready
    end, "the battle ground")
    -- The server's report arrives, and its seventh round opens the knight's second close-up.
    Driver.Until(function() return Battle.report end, "the battle report")
    Driver.Until(function() return Battle.round >= 7 end, "the seventh round")
    Driver.Frames(4)
end)

-- The report played out to its last round: the raiders have fallen, and the winner is named.
Driver.Stop("battle-end", function()
    Driver.Visit("battle")
    Driver.Until(function() return Battle.over end, "the battle's end")
    Driver.Frames(10)
end)
