Driver.Stop("lord", function()
    -- As the keep and the card ask for it: the stage is entered with the lord's display, and nothing of its own.
    Displays.Show("lord")
    Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "hero" end, "the hero display")
    Driver.Until(function() return Displays.lord end, "the lord display")
    Driver.Frames(20)
    -- As the player's going elsewhere does: the bar then lights the place the player is in again.
    return Displays.CloseAll
end)
