Driver.Stop("camp", function()
    -- Abandoned while it loads, the camp leaves nothing behind and reports nothing.
    Displays.OpenCamp(true)
    Driver.Frames(30)
    assert(not Displays.campReady, "a stopped camp reported itself ready")
    Displays.OpenCamp(false)
    Driver.Until(function() return Displays.campReady end, "the camp")
    Driver.Frames(20)
    return Displays.CloseCamp
end)
