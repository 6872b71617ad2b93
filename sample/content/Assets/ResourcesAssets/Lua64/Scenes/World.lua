-- The world map. The client streams the land; the rules put the player's castle on it.

local CASTLE = "Prefabs/Model/World/Common/castle"
local MOUNTAINS = { 107, 108 }

local function PlaceCastle(cell)
    local root = LuaHelper.GetWorldNodeRoot()
    Hzn.Framework.Managers.ResourceLoader.ReadPrefabSyncForLua(root, CASTLE, function(castle)
        castle.transform:SetParent(root)
        castle.transform.position = LuaHelper.IdxToWorldPos(cell)
    end)
end

function HostLuaHelper.GetCurrentGridCanUse(cell)
    return cell ~= LuaHelper.GetMyCastleIdx()
end

function HostLuaHelper.GetAllianceCastlePosition(cell)
    return LuaHelper.IdxToWorldPos(cell)
end

-- The sample keeps no territories of its own to clear.
function HostLuaHelper.ClearCastleEdgeLine() end

-- The light over the map's screen: a glow along the top and shafts from the corner, which the weather shows, fades
-- and hides. It hangs under the interface's camera while the map is up.
local OVERLAY = "Misc/Weather/Material/WeatherOverlay"

local function LayOverlay()
    local stage = Engine.SceneObject.Find("Stage Camera")
    if World.overlay or not stage then
        return
    end
    Hzn.Framework.Managers.ResourceLoader.ReadPrefabSyncForLua(nil, OVERLAY, function(overlay)
        Hzn.Framework.Managers.ResourceLoader.AddLifeRef(overlay, OVERLAY)
        overlay.transform:SetParent(stage.transform, false)
        World.overlay = overlay
    end)
end

Scenes.Add {
    name = "world", title = "世界", type = 2,
    Leave = function()
        if World.overlay then
            Engine.SceneObject.Destroy(World.overlay)
            World.overlay = nil
        end
    end,
}

-- The world's weather, which the settings choose: sunny, cloudy, overcast, rain, snow, blizzard, sandstorm, storm.
World = { WEATHER_KEY = "Hud.worldWeather", WEATHER_NAMES = { "晴", "多云", "阴", "雨", "雪", "暴雪", "沙尘", "雷暴" } }
local FIRST_WEATHER = 1303

function World.ApplyWeather()
    LuaHelper.ChangeWeather(FIRST_WEATHER - 1 + Engine.Preferences.GetInt(World.WEATHER_KEY, 1))
end

-- The map exists, and is about to stream its first cells.
GameEvent.On(Event.OUTER_CITY_CAMREA_READY, function()
    LuaHelper.SetBlockNatures(MOUNTAINS)
    LuaHelper.OpenMainCameraTouch()
    PlaceCastle(LuaHelper.GetMyCastleIdx())
    LayOverlay()
    World.ApplyWeather()
end)

GameEvent.On(Event.SCENE_CHANGE_TO_OUTER_CITY, function()
    Scenes.Go("world")
end)
