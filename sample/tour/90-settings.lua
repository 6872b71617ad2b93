Driver.Stop("settings", function()
    local Settings = require "Hud.Settings"
    Settings.Open()
    Driver.Frames(3)
    return Settings.Close
end)
