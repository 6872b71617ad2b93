-- What lies over every scene: who the player is, the ways to the other places, and the settings.

local Season = require "Season.Season"
local Settings = require "Hud.Settings"

local view

local function ShowPlaces()
    local places = view:GetChild("places")
    places.itemRenderer = function(index, button)
        local scene = Scenes.all[index + 1]
        button.title = L(scene.title)
        button.onClick:Set(function() Scenes.Go(scene.name) end)
    end
    places.itemCount = #Scenes.all
end

local function Open()
    view = Gui.Package.CreateObject("Hud", "Hud")
    Gui.Root.Instance:AddChildAt(view, 0)
    view:MakeFullScreen()
    view:AddRelation(Gui.Root.Instance, Gui.RelationType.Size)
    view:GetChild("player").text = LuaHelper.DataMgr().m_playerData.Name
    view:GetChild("season").text = Season.name
    view:GetChild("settings").onClick:Add(Settings.Open)
    ShowPlaces()
end

GameEvent.On(Event.SCENE_ENTER, function()
    if not view then
        Open()
    end
end)

GameEvent.On("notice", function(text)
    if view then
        view:GetChild("notice").text = text or ""
    end
end)

GameEvent.On(Event.CLOSE_LUA_UI, function()
    Settings.Close()
    if view then
        view:Dispose()
        view = nil
    end
end)
