-- The city's showcase flies over the keep and the harbour, and once it ends the camera stands where it stood before.
Driver.Stop("city-showcase", function()
    Driver.Visit("city")
    local position, rotation = LuaHelper.GetCameraPos(), LuaHelper.GetCameraRot()
    local ended = false
    City.PlayShowcase(function() ended = true end)
    Driver.Frames(30)
    assert(not ended, "the showcase plays")
    Driver.Until(function() return ended end, "the showcase's end")
    Driver.Frames(5)
    local function Near(a, b)
        return math.abs(a.x - b.x) < 0.5 and math.abs(a.y - b.y) < 0.5 and math.abs(a.z - b.z) < 0.5
    end
    local now, turned = LuaHelper.GetCameraPos(), LuaHelper.GetCameraRot()
    assert(Near(now, position), string.format("the camera stands where it stood: %.1f %.1f %.1f", now.x, now.y, now.z))
    assert(Near(turned, rotation), string.format("the camera looks where it looked: %.1f %.1f", turned.x, turned.y))
end)
