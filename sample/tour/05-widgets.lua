-- The window of widgets, over whatever scene is there. It closes as the tour moves on.
Driver.Stop("widgets", function()
    local window = require("Windows.Gallery").Open()
    Driver.Until(function() return window:Part("yard.scene.model").nativeObject.target end, "the model")
    Driver.Frames(10)
    return function() window:Hide() end
end)
