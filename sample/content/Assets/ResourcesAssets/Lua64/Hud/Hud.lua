-- What lies over every scene: who the player is, the ways to the other places, and the settings.

local Season = require "Season.Season"
local Settings = require "Hud.Settings"

local view

local function ShowPlaces()
    local places = view:GetChild("places")
    places.itemRenderer = function(index, button)
        local scene = Scenes.all[index + 1]
        button.title = L(scene.title)
        button.onClick:Set(function()
            Displays.CloseAll()
            Displays.from = nil
            Scenes.Go(scene.name)
        end)
    end
    places.itemCount = #Scenes.all
end

local function Open()
    view = Gui.Package.CreateObject("Hud", "Hud")
    view.name = "Hud"
    Gui.Root.Instance:AddChildAt(view, 0)
    view:MakeFullScreen()
    view:AddRelation(Gui.Root.Instance, Gui.RelationType.Size)
    view:GetChild("player").text = LuaHelper.DataMgr().m_playerData.Name
    view:GetChild("season").text = Season.name
    view:GetChild("settings").onClick:Add(Settings.Open)
    -- The player's card shows the lord, and takes it away again.
    view:GetChild("card").onClick:Add(function()
        if Displays.lord then
            Displays.Back()
        else
            Displays.Show("lord")
        end
    end)
    ShowPlaces()
end

GameEvent.On(Event.SCENE_ENTER, function()
    if not view then
        Open()
    end
end)

-- A scene that plays on a tap anywhere but the HUD hands its function; nil takes the stage away again.
GameEvent.On("stage", function(onTap)
    if view then
        local stage = view:GetChild("stage")
        stage.visible = onTap ~= nil
        stage.onClick:Set(onTap or function() end)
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
