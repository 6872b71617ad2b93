-- The player's city. The client builds the scenery; the buildings and the besieged zones are ours.

City = { buildings = {}, camps = {}, selected = nil }

local Loader = Hzn.Framework.Managers.ResourceLoader
local Plates = require "Scenes.CityPlates"

local TITLES = {
    keep = "城堡", chapel = "礼拜堂", barracks = "兵营", market = "市场", farm = "农场", arena = "竞技场", drill_yard = "校场",
    camp = "叛军营地",
}
-- What each building is for, under its name plate while it is selected: the plate follows the building, so the two
-- never cover each other, at any zoom or pan.
local PURPOSES = {
    keep = "再点一下，觐见你的领主", barracks = "再点一下，查看你的营地", chapel = "伤兵在这里养伤",
    market = "商队在这里买卖粮食和木材", farm = "为全城种粮", arena = "受任命的将领在这里入场",
    drill_yard = "兵营的士兵在这里操练", camp = "叛军占据着城墙外的这片土地",
}
-- Narrow enough that, from as far out as the city opens, the picture leaves room to pan sideways within the camera's
-- bounds.
local FIELD_OF_VIEW = 30
local GLOW_SECONDS = 0.3
local FARM = 1 -- Outer buildings of one resource are drawn together.
local ZONES, LOCKED, CLEARED = 2, 0, 2
local BARRACKS = 3 -- The position id of the barracks' drill in the moving scenery.
-- The parade ground, square by square: 0 full, 1 half, 2 empty; and each square's level.
local SQUARES = { 0, 0, 1, 0, 1, 2 }
local SQUARE_LEVELS = { 1, 2, 3, 4, 2, 1 }

-- Their shadows are baked where generators/city.py expects them.
local PLAN = {
    { name = "keep", at = { 130, 11, 65 } },
    { name = "chapel", at = { 101, 0, 104 } },
    { name = "barracks", at = { 92, 0, 29 } },
    { name = "market", at = { 84, 0, 84 } },
    { name = "city_build15_arena", model = "arena", at = { 38, 0, 74 } },
    -- Its soldiers are the parade ground's; this is what a tap on them hits.
    { name = "drill_yard", at = { 75.8, 0, 45 } },
    { name = "farm1", model = "farm", plot = 1, at = { 3, 0, 30 } },
    { name = "farm2", model = "farm", plot = 2, at = { 2, 0, 101 } },
    { name = "farm3", model = "farm", plot = 3, at = { 46, 0, 6 } },
    { name = "farm4", model = "farm", plot = 4, at = { 47, 0, 126 } },
}

local unlocked, otherFieldOfView = {}, nil
local HIGH = 2
local quality, shown = nil, false -- The level, once it has changed: until then the device's grade.

local function Level()
    return quality or LuaHelper.GetDeviceQuality()
end

-- Below High the town's shadows are baked and the client shows them; from High on the sun casts them in real time,
-- which the platform otherwise leaves off at High itself.
local function CastShadows()
    LuaHelper.ChangeShadowShow(Level() >= HIGH)
end

UnlockZoneManager = {}

function UnlockZoneManager.GetZoneLockStateStatic(area)
    return unlocked[area] == true
end

function City.ClearZone(area)
    unlocked[area] = true
    -- Its camp goes with the zone's scenery.
    for name, camp in pairs(City.camps) do
        if camp.area == area then
            if camp == City.selected then
                City.Select(nil)
            end
            City.camps[name] = nil
        end
    end
    LuaHelper.RefreshZoneMonster(area, CLEARED, 0, 0, function() end)
end

--- Makes one building glow and show its name, or with nil none.
function City.Select(building)
    if building == City.selected then
        return
    end
    local last = City.selected
    City.selected = nil
    if last then
        LuaHelper.HightLightBuild(last.object, false, GLOW_SECONDS)
        Plates.Remove(last.plate)
    end
    if not building then
        return
    end
    local kind = building.plan.model or building.plan.name
    -- Remembered only once it has its plate, so that one that cannot have one is not followed at every tick.
    building.plate = Plates.Show(building.anchor, L(TITLES[kind]), L(PURPOSES[kind]))
    LuaHelper.HightLightBuild(building.object, true, GLOW_SECONDS)
    City.selected = building
end

local function Build(plan)
    local buildings = City.buildings
    Loader.ReadPrefabSyncForLua(buildings, "MainCity4/ModelPrefab/Buildings/" .. (plan.model or plan.name), function(object)
        if buildings ~= City.buildings then
            return object:Destroy()
        end
        object.name = plan.name
        object.transform.position = Vector3.New(unpack(plan.at))
        if plan.plot then
            LuaHelper.AddOuterBuildToCityChild(object.transform, FARM, plan.plot)
        else
            LuaHelper.AddInnerBuildToCityChild(object.transform)
        end
        buildings[plan.name] = { object = object, plan = plan, anchor = object.transform:Find("appoint/anchor") }
    end)
end

--- A locked zone's camp, whose scenery the client places and owns: a tap on it names it as a tap on a building does.
--- Its scenery arrives with the place of its icon, which stands in it; a cleared zone arrives with none.
local function Camp(area)
    return function(icon)
        local node = icon and icon.parent
        local anchor = node and node:Find("appoint/anchor")
        if anchor then
            City.camps[node.name] = { object = node.sceneObject, plan = { name = "camp" }, anchor = anchor, area = area }
        end
    end
end

local function Show()
    otherFieldOfView = LuaHelper.GetCameraFov()
    LuaHelper.SetCameraFov(FIELD_OF_VIEW)
    shown = true
    CastShadows()
end

local function Hide()
    City.Select(nil)
    GameEvent.OnEvent("notice", "")
    -- What the platform's level gives every other place.
    shown = false
    LuaHelper.ChangeShadowShow(Level() ~= HIGH)
    if otherFieldOfView then
        LuaHelper.SetCameraFov(otherFieldOfView)
    end
    otherFieldOfView = nil
end

local function Enter()
    Show()
    for _, plan in ipairs(PLAN) do
        Build(plan)
    end
    for area = 1, ZONES do
        LuaHelper.RefreshZoneMonster(area, unlocked[area] and CLEARED or LOCKED, 0, 0, Camp(area))
    end
end

local function Leave()
    Hide()
    for _, building in pairs(City.buildings) do
        building.object:Destroy()
    end
    City.buildings, City.camps = {}, {}
end

-- The weather row of the settings: the city's own choice, which lasts some hours, or one that the player picks.
City.WEATHER_KEY = "Hud.weather"
local WEATHERS = { [2] = { 0, 0.5 }, [3] = { 0, 1.5 }, [4] = { 1, 0.5 }, [5] = { 2, 0.5 } }

-- Below High the client leaves the city's rain out (a snowfall on the camera stands in for snow), and the player is told.
local RAIN = 4

-- "Auto" is the city's own weather, which it rolls at High and keeps for some hours, by the light of the clock: Clear's
-- day from 6 to 17 and Night's dark from 18 to 5, the halves in which the city's own cycle would start. The city's
-- weather keeps to a weather and time of day once one was set, for as long as the city stands, and below High it
-- chooses none: so the scripts set the city's choice themselves, at every quality, whether or not a fixed one came
-- before.
local CITY_WEATHERS = { Rain = 1, Snow = 2 }
local DAY, NIGHT = WEATHERS[2][2], WEATHERS[3][2]

local function HoursLight()
    local hour = os.date("*t").hour
    return (hour >= 6 and hour < 18) and DAY or NIGHT
end

local function CitysOwnWeather()
    LuaHelper.ChangeCityWeather()
    local stored = Level() >= HIGH and Engine.Preferences.GetString("CityWeather", "") or ""
    return { CITY_WEATHERS[stored] or 0, HoursLight() }
end

local autoLight = nil -- The light that "Auto" last set, to follow the clock past 6 and 18.

local function ApplyWeather()
    local choice = Engine.Preferences.GetInt(City.WEATHER_KEY, 2)
    local chosen = WEATHERS[choice] or CitysOwnWeather()
    autoLight = not WEATHERS[choice] and chosen[2] or nil
    LuaHelper.ChangeCityWeather(chosen[1], chosen[2])
    GameEvent.OnEvent("notice", choice == RAIN and Level() < HIGH and L("雨天在画质为高或最佳时才会显示") or "")
end

-- From the settings, which open in every scene.
function City.ApplyWeather()
    if Scenes.current and Scenes.current.name == "city" then
        ApplyWeather()
    end
end

-- The city's light as soon as its scenery stands, in the first frame it is drawn: the report below, on a fresh
-- entry, waits for the crowds, some frames later, and until then the city would stand in the light of no weather.
GameEvent.On(Event.MAIN_CITY_SCENE_ENTERED, ApplyWeather)

-- Raised again each time the city is shown; the same report rebuilds nothing.
GameEvent.On(Event.MAIN_CITY_SCENE_INIT, function()
    ApplyWeather()
    LuaHelper.UpdateSquare(SQUARES, SQUARE_LEVELS)
    LuaHelper.SetBuildingSoldierVisible(true, BARRACKS)
end)

GameEvent.On(Event.QUALITY_CHANGED, function(level)
    quality = level
    if shown then
        CastShadows()
        -- The chosen weather again, which the new level may now show, or leave out.
        ApplyWeather()
    end
end)

-- A second tap on a selected building goes in, where there is somewhere to go.
local ENTRANCES = { keep = "lord", barracks = "camp" }

-- The ground hears every tap first, and a tap that found one of the buildings follows at once. A tap that found none
-- (a house, the walls, bare ground) lets the building go at the next frame, as a player expects of a tap beside it.
local tappedBeside = false

GameEvent.On(Event.CHAT_VIEW_CLOSE, function()
    tappedBeside = City.selected ~= nil
end)

GameEvent.On("tick", function()
    if autoLight and shown and HoursLight() ~= autoLight then
        ApplyWeather()
    end
    if tappedBeside then
        tappedBeside = false
        City.Select(nil)
    end
    if City.selected then
        Plates.KeepOnScreen(City.selected.plate)
    end
end)

GameEvent.On(Event.CITY_SCENE_CLICK, function(parentName)
    local building = City.buildings[parentName] or City.camps[parentName]
    tappedBeside = false
    if building and building == City.selected and ENTRANCES[parentName] then
        return Displays.Show(ENTRANCES[parentName])
    end
    City.Select(building)
end)

-- The city's showcase: a short flight over the keep and the harbour. The camera is the flight's until it ends or is
-- skipped; the client then gives back its field of view and touch, and the pose is ours to put back, where the player
-- left it, as the city's own camera move does, so that the rig follows from there.
local SHOWCASE = "Prefabs/Timeline/CityShowcase"

function City.PlayShowcase(done)
    LuaHelper.LoadMainCityTimeLineWithComplete(SHOWCASE, function()
        local position, rotation = LuaHelper.GetCameraPos(), LuaHelper.GetCameraRot()
        LuaHelper.PlayMainCityTimeLine(function()
            local back = GameFramework.CamInfo.New()
            back.camPos, back.camRot, back.isSoon = position, rotation, true
            LuaHelper.CityCameraMoveAndRotate(back)
            if done then done() end
        end, true, true)
    end)
end

Scenes.Add { name = "city", title = "主城", type = 1, Enter = Enter, Leave = Leave, Show = Show, Hide = Hide }
