Driver.Stop("battle", function()
    Scenes.Go("battle")
    Driver.Until(function()
        return Driver.IsInGame() and Scenes.current and Scenes.current.name == "battle" and Battle.ready
    end, "the battle ground")
    Driver.Frames(10)
    Battle.Strike()
    Driver.Frames(4)
end)
