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

-- The map casts shadows at every level that has them; the platform leaves the engine's off at High until a scene
-- asks for them.
local function CastShadows()
    LuaHelper.ChangeShadowShow(true)
end

GameEvent.On(Event.QUALITY_CHANGED, function()
    if Scenes.current and Scenes.current.name == "world" then
        CastShadows()
    end
end)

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
    CastShadows()
    LayOverlay()
    World.ApplyWeather()
end)

-- The herald: a short story over the player's castle, in which a banner with the castle's badge rises. The camera is
-- the story's until it ends, and is then put back where it was.
local HERALD = "Prefabs/Timeline/World/herald"
local HERALD_TITLES = { "旗帜升起", "王国万岁" }

-- Once the realm is hailed, sparks burst from the banner's top; when they have all died away they go.
function World.HeraldSparks()
    Hzn.Framework.Managers.ResourceLoader.ReadPrefabSyncForLua(nil, "Prefabs/Timeline/World/herald_sparks", function(sparks)
        if not sparks then return end
        LuaHelper.PutObjIntoNode("banner/top", sparks, nil)
        LuaHelper.AddLuaEngineCompomentHelp(sparks):PlayEff(true, function()
            if not Runtime.IsNull(sparks) then sparks:Destroy() end
            World.sparksOver = true
        end)
    end)
end

function World.PlayHerald(done)
    LuaHelper.LoadOuterCityTimeLine(HERALD, function()
        local castle = LuaHelper.IdxToWorldPos(LuaHelper.GetMyCastleIdx())
        LuaHelper.OuterCityTimeLinePosition(castle)
        -- The badge goes with the story's objects when it ends.
        local look
        local root = LuaHelper.GetWorldNodeRoot()
        Hzn.Framework.Managers.ResourceLoader.ReadPrefabSyncForLua(root, "Prefabs/Model/World/Common/badge", function(badge)
            if not badge then return end
            LuaHelper.PutObjIntoNode("banner/top", badge, nil)
            look = GameFramework.GuildBadge.New(badge)
            look:SetBadgeParam("Art/Badge/pattern_tower", "Art/Badge/frame_shield")
            look:SetPatternColor(Vector3.New(245, 235, 215))
            look:SetframeColor(Vector3.New(195, 60, 65))
        end)
        LuaHelper.DoOuterCityTimeLineByTime({ 1, 4 }, function(index)
            LuaHelper.SetTimeLineTxt("title", L(HERALD_TITLES[index + 1]))
            if index == 1 then World.HeraldSparks() end
        end)
        local position, rotation = LuaHelper.GetCameraPos(), LuaHelper.GetCameraRot()
        LuaHelper.PlayOuterCityTimeLine(function()
            LuaHelper.ResetMainCamera(rotation, position)
            if look then look:Dispose() end
            if done then done() end
        end, true, true)
    end)
end

GameEvent.On(Event.SCENE_CHANGE_TO_OUTER_CITY, function()
    Scenes.Go("world")
end)
