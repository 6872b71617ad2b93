-- Wherever a login lands.
Driver.Stop("logged-in", function()
    Driver.Until(Driver.IsInGame, "the game")
    Driver.Frames(10)
end)
