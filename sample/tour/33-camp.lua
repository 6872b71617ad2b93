Driver.Stop("camp", function()
    -- As the barracks asks for it: the camp is lit for the hero's stage, whose bank holds the knight's steps, and is
    -- opened there as the stage is entered.
    Displays.Show("camp")
    Driver.Until(function() return Driver.IsInGame() and Scenes.current.name == "hero" end, "the hero's stage")
    Driver.Until(function() return Displays.campReady end, "the camp")
    Displays.CloseCamp()
    -- Abandoned while it loads, the camp leaves nothing behind and reports nothing.
    Displays.OpenCamp(true)
    Driver.Frames(30)
    assert(not Displays.campReady, "a stopped camp reported itself ready")
    Displays.OpenCamp(false)
    Driver.Until(function() return Displays.campReady end, "the camp")
    Driver.Frames(20)
    return Displays.CloseAll
end)
