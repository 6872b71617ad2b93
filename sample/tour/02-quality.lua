-- The city at the lowest and the highest quality: no bloom, flat shadows; then the glow and the colour grading.
local function AtQuality(quality)
    return function()
        local before = LuaHelper.GetDeviceQuality()
        Driver.Visit("city")
        LuaHelper.ChangeQuality(quality)
        Driver.Frames(20)
        return function() LuaHelper.ChangeQuality(before) end
    end
end

Driver.Stop("city-low", AtQuality(0))
Driver.Stop("city-perfect", AtQuality(3))
