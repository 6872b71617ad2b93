-- The city at the lowest and the highest quality: no glow and baked shadows; then the glow, grading, shafts and the
-- sun's own shadows.
local function AtQuality(quality)
    return function()
        local before = LuaHelper.GetDeviceQuality()
        Driver.Visit("city")
        LuaHelper.ChangeQuality(quality)
        GameEvent.OnEvent(Event.QUALITY_CHANGED, quality)
        Driver.Frames(20)
        return function()
            LuaHelper.ChangeQuality(before)
            GameEvent.OnEvent(Event.QUALITY_CHANGED, before)
        end
    end
end

Driver.Stop("city-low", AtQuality(0))
Driver.Stop("city-perfect", AtQuality(3))

-- What a dialog has behind it: one blurred picture of the city, which then stops drawing until the dialog closes.
Driver.Stop("dialog-blur", function()
    Driver.Visit("city")
    LuaHelper.OpenBlurWhenOpenDialogue()
    Driver.Frames(5)
    return LuaHelper.CloseBlurWhenCloseDialogue
end)
