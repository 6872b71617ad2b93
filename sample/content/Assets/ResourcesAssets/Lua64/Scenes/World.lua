-- The world map. The client streams the land; the rules put the player's castle on it.

local CASTLE = "Prefabs/Model/World/Common/castle"
local MOUNTAINS = { 107, 108 }

-- What comes once the map was left goes at once: the castle would stand loose in the next scene, and the light would
-- hang over every scene after (Reads.Prefab).
local function PlaceCastle(cell)
    local root = LuaHelper.GetWorldNodeRoot()
    Hzn.Framework.Managers.ResourceLoader.ReadPrefabSyncForLua(root, CASTLE, function(castle)
        if Runtime.IsNull(castle) then
            return
        end
        if Runtime.IsNull(root) then
            return castle:Destroy()
        end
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

-- The overlay is drawn for a screen of the design's shape; on a taller one the map is a band across the middle, and
-- the light keeps to it rather than fall over the bars.
local function FitOverlay()
    if not World.overlay then
        return
    end
    local screen = Gui.Stage.Instance.size
    local _, size = Scenes.Picture(screen)
    local scale = screen.y > 0 and size.y / screen.y or 1
    World.overlay.transform.localScale = Vector3.New(scale, scale, 1)
end

-- The weather finds the light when it is asked for, and takes no second request for the weather it shows: while the
-- light is on its way (a read may answer frames later), the weather waits for it.
local function LightCame()
    if World.weatherWaits then
        World.weatherWaits = false
        World.ApplyWeather()
    end
end

local function LayOverlay()
    local stage = Engine.SceneObject.Find("Stage Camera")
    if World.overlay or not stage then
        FitOverlay()
        return LightCame()
    end
    local visit = World.visit
    local function wanted()
        return World.visit == visit and not World.overlay and not Runtime.IsNull(stage)
    end
    Reads.Prefab(OVERLAY, wanted, function(overlay)
        overlay.transform:SetParent(stage.transform, false)
        World.overlay = overlay
        FitOverlay()
        Gui.Stage.Instance.onResized:Add(FitOverlay)
        LightCame()
    end, LightCame)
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

-- The farthest the camera may draw back from the ground. The map opens at about 12, and the client's own limit for a
-- player in the guide, 11.5, would leave the wheel and the pinch nothing to zoom out by; farther than this the land's
-- far edge comes into the picture.
local FARTHEST_ZOOM = 14

Scenes.Add {
    name = "world", title = "世界", type = 2,
    -- What there is to do here, save while a fight's end has its say.
    Enter = function()
        GameEvent.OnEvent("notice", L(World.HINT))
    end,
    -- Shown again from under another scene, the map has the client's camera limits back, the guide's near one among
    -- them, and its light, as the weather left it.
    Show = function()
        LuaHelper.SetCameraControllerMax(FARTHEST_ZOOM)
        if World.overlay then
            World.overlay:SetActive(true)
        end
        LayOverlay()
        GameEvent.OnEvent("notice", L(World.HINT))
    end,
    -- Under another scene the map's light waits, hidden, for the map to show: the weather lit it and takes no second
    -- request for itself, so a light made anew would shine as its content has it. One still on its way comes when the
    -- map shows, and the weather waits for it as before; what was asked for this showing of the map doesn't come.
    Hide = function()
        World.visit = World.visit + 1
        GameEvent.OnEvent("notice", "")
        if World.overlay then
            World.overlay:SetActive(false)
        end
    end,
    Leave = function()
        World.visit = World.visit + 1
        World.weatherWaits = false
        GameEvent.OnEvent("notice", "")
        if World.overlay then
            Gui.Stage.Instance.onResized:Remove(FitOverlay)
            Engine.SceneObject.Destroy(World.overlay)
            World.overlay = nil
        end
    end,
}

-- The world's weather, which the settings choose: sunny, cloudy, overcast, rain, snow, blizzard, sandstorm, storm.
-- `visit` counts the times the map was left or laid under another scene, which the reads for it compare.
World = { WEATHER_KEY = "Hud.worldWeather", WEATHER_NAMES = { "晴", "多云", "阴", "雨", "雪", "暴雪", "沙尘", "雷暴" },
          visit = 0 }
-- The notice line's word on the map, which a fight's end takes the place of for a while.
World.HINT = "狼群在这片土地上游荡：点击狼群出征"
local FIRST_WEATHER = 1303

function World.ApplyWeather()
    if not World.weatherWaits then
        LuaHelper.ChangeWeather(FIRST_WEATHER - 1 + Engine.Preferences.GetInt(World.WEATHER_KEY, 1))
    end
end

-- The map exists, and is about to stream its first cells.
GameEvent.On(Event.OUTER_CITY_CAMREA_READY, function()
    LuaHelper.SetBlockNatures(MOUNTAINS)
    LuaHelper.OpenMainCameraTouch()
    LuaHelper.SetCameraControllerMax(FARTHEST_ZOOM)
    PlaceCastle(LuaHelper.GetMyCastleIdx())
    CastShadows()
    World.weatherWaits = true
    LayOverlay()
end)

-- The herald: a short story over the player's castle, in which a banner with its alliance's badge rises. The camera is
-- the story's until it ends, and is then put back where it was.
local HERALD = "Prefabs/Timeline/World/herald"
local HERALD_TITLES = { "旗帜升起", "王国万岁" }

-- Once the realm is hailed, sparks burst from the banner's top; when they have all died away they go.
local HERALD_SPARKS = "Prefabs/Timeline/World/herald_sparks"

-- Asked now, whether the story that plays now still plays, on this visit of the map.
local function HeraldWanted()
    local story, visit = World.story, World.visit
    return function()
        return story ~= nil and World.story == story and World.visit == visit
    end
end

-- Their look stays loaded for as long as they burst, through a clean-up of memory too; and, like the badge, they come
-- only while the story that asked for them plays (Reads.Prefab).
function World.HeraldSparks()
    Reads.Prefab(HERALD_SPARKS, HeraldWanted(), function(sparks)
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
        local story = {}
        World.story = story
        -- The badge goes with the story's objects when it ends.
        local look
        Reads.Prefab("Prefabs/Model/World/Common/badge", HeraldWanted(), function(badge)
            LuaHelper.PutObjIntoNode("banner/top", badge, nil)
            look = WorldUnits.DressBadge(badge, math.max(WorldUnits.PlayersAlliance(), 1))
        end)
        LuaHelper.DoOuterCityTimeLineByTime({ 1, 4 }, function(index)
            LuaHelper.SetTimeLineTxt("title", L(HERALD_TITLES[index + 1]))
            if index == 1 then World.HeraldSparks() end
        end)
        local position, rotation = LuaHelper.GetCameraPos(), LuaHelper.GetCameraRot()
        LuaHelper.PlayOuterCityTimeLine(function()
            if World.story == story then
                World.story = nil
            end
            LuaHelper.ResetMainCamera(rotation, position)
            if look then look:Dispose() end
            if done then done() end
        end, true, true)
    end)
end

GameEvent.On(Event.SCENE_CHANGE_TO_OUTER_CITY, function()
    Scenes.Go("world")
end)

-- A tap on bare ground marks the cell under it and says on the notice line where it lies and whether a march can
-- cross it. The client hands the scripts a tap on an object alone, so the ray from the camera through the tapped point
-- is followed down to the ground here.
local function GroundUnder(point)
    local corner, size = Scenes.Picture(Gui.Stage.Instance.size)
    local x, y = (point.x - corner.x) / size.x, (point.y - corner.y) / size.y
    if y < 0 or y > 1 then
        return nil
    end
    local eye, angles = LuaHelper.GetCameraPos(), LuaHelper.GetCameraRot()
    local pitch, yaw = math.rad(angles.x), math.rad(angles.y)
    local reach = math.tan(math.rad(LuaHelper.GetCameraFov()) / 2)
    local across = (x * 2 - 1) * reach * size.x / size.y
    local up = (1 - y * 2) * reach
    -- The camera's forward, up and right axes, turned by the yaw and then pitched down.
    local sp, cp, sy, cy = math.sin(pitch), math.cos(pitch), math.sin(yaw), math.cos(yaw)
    local dx = sy * cp + sy * sp * up + cy * across
    local dy = -sp + cp * up
    local dz = cy * cp + cy * sp * up - sy * across
    local ground = LuaHelper.IdxToWorldPos(LuaHelper.GetMyCastleIdx()).y
    if dy >= 0 then
        return nil
    end
    local t = (ground - eye.y) / dy
    return Vector3.New(eye.x + dx * t, ground, eye.z + dz * t)
end

--- Where a point of the land stands on the stage, in the stage's units with y down as a touch's, and how many of those
--- units one unit of the land spans there; nil behind the camera. The camera's axes are those that GroundUnder follows.
function World.ScreenPoint(at)
    local corner, size = Scenes.Picture(Gui.Stage.Instance.size)
    local eye, angles = LuaHelper.GetCameraPos(), LuaHelper.GetCameraRot()
    local pitch, yaw = math.rad(angles.x), math.rad(angles.y)
    local reach = math.tan(math.rad(LuaHelper.GetCameraFov()) / 2)
    local sp, cp, sy, cy = math.sin(pitch), math.cos(pitch), math.sin(yaw), math.cos(yaw)
    local x, y, z = at.x - eye.x, at.y - eye.y, at.z - eye.z
    local ahead = x * sy * cp - y * sp + z * cy * cp
    if ahead <= 0 then
        return nil
    end
    local across = (x * cy - z * sy) / ahead
    local up = (x * sy * sp + y * cp + z * cy * sp) / ahead
    local aspect = size.x / size.y
    local point = corner + Vector2.New((across / (reach * aspect) + 1) / 2 * size.x, (1 - up / reach) / 2 * size.y)
    return point, size.y / 2 / (reach * ahead)
end

World.tapped = nil

-- Cells from a castle's centre that show the castle: the land within its border.
local CASTLE_REACH = 1

-- How many cells apart two places are, counted as the diamonds on the screen touch: neighbouring columns stand 1 unit
-- apart and 1 unit shifted in z, the cells of a column 2 units apart, so a cell's eight neighbours are 1 away. (The grid
-- position's own numbers are not: two rows down in one column is the second ring.)
local function Apart(a, b)
    return math.floor((math.abs(a.x - b.x) + math.abs(a.z - b.z)) / 2 + 0.5)
end

-- The castle's towers and its badge rise over the cell straight behind it, where a tap on them meets the ground.
local function ShowsCastle(at, centre)
    local apart = Apart(at, centre)
    return apart <= CASTLE_REACH or (apart == CASTLE_REACH + 1 and math.abs(at.x - centre.x) < 0.5 and at.z > centre.z)
end

--- What stands on a cell, in the player's words: a castle, wolves, a rebel camp, or the ground and whether a march can cross it;
--- and the cell that it stands on.
function World.Describe(cell)
    local at = LuaHelper.IdxToWorldPos(cell)
    local home = LuaHelper.GetMyCastleIdx()
    if ShowsCastle(at, LuaHelper.IdxToWorldPos(home)) then
        return L("你的城堡"), home
    end
    -- The server's castles, by the cells that they stand on.
    for centre in pairs(WorldUnits.territories) do
        if centre ~= home and ShowsCastle(at, LuaHelper.IdxToWorldPos(centre)) then
            return L("别的领主的城堡"), centre
        end
    end
    for _, monster in pairs(WorldUnits.monsters) do
        if not Runtime.IsNull(monster) and Apart(at, monster.transform.position) <= 1 then
            return L("狼群：点击出征"), GameFramework.WorldTool.WorldPosToIdx(monster.transform.position)
        end
    end
    for _, rebels in ipairs(WorldUnits.camps) do
        if Apart(at, LuaHelper.IdxToWorldPos(rebels.cell)) <= 1 then
            return L("叛军营地"), rebels.cell
        end
    end
    return LuaHelper.IsBlock(cell) and L("无法通行") or L("空地"), cell
end

--- The cell whose diamond holds a point of the ground. The client's own conversion rounds across and along on their
--- own, which can name a neighbour as much as a cell and a half away across the screen.
function World.CellAt(spot)
    -- Cell centres are the points whose x + z and x - z are both even; a cell's diamond is where both lie within 1.
    local u = 2 * math.floor((spot.x + spot.z) / 2 + 0.5)
    local v = 2 * math.floor((spot.x - spot.z) / 2 + 0.5)
    return GameFramework.WorldTool.WorldPosToIdx(Vector3.New((u + v) / 2, 0, (u - v) / 2))
end

--- Marks a cell and says what it is beside the point of the screen that was tapped.
function World.Mark(cell, text)
    local grid = GameFramework.WorldTool.WorldPosToGridPos(LuaHelper.IdxToWorldPos(cell))
    World.tapped = cell
    LuaHelper.HideAllHighLight()
    LuaHelper.ShowHighLightByIdx(cell)
    GameEvent.OnEvent("label", string.format("%s (%d, %d)", text, grid.x, grid.y), Gui.Stage.Instance.touchPosition)
end

GameEvent.On(Event.CHAT_VIEW_CLOSE, function()
    if not (Scenes.current and Scenes.current.name == "world") then
        return
    end
    local spot = GroundUnder(Gui.Stage.Instance.touchPosition)
    if not spot then
        return
    end
    local text, cell = World.Describe(World.CellAt(spot))
    World.Mark(cell, text)
end)

local function Untap()
    if World.tapped then
        World.tapped = nil
        LuaHelper.HideAllHighLight()
        GameEvent.OnEvent("label", "")
    end
end

-- The ground hears every tap first; one that found a unit answers for it, at the cell that the unit stands on.
GameEvent.On(Event.ON_WORLD_SCENE_TAP, function(tapped)
    if Runtime.IsNull(tapped) then
        return
    end
    local cell = GameFramework.WorldTool.WorldPosToIdx(tapped.transform.position)
    if tapped:GetComponent("MonsterControl") then
        -- The cell that the word gives is the wolves', not the castle's.
        World.Mark(cell, L("出征！军队从你的城堡出发，前往狼群所在"))
    elseif tapped.name:find("deer", 1, true) then
        World.Mark(cell, L("鹿：野兽不必征讨"))
    end
end)
GameEvent.On(Event.SCENE_LEAVE, Untap)
-- The word stands where the tap was on the screen, so it goes when the map moves under it: a drag, or a zoom.
GameEvent.On(Event.ON_DRAG_START, Untap)
GameEvent.On(Event.ON_PINCH_START, Untap)
