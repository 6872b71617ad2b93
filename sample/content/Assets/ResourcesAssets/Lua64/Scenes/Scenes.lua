-- The places that a player can go to, and the scripts' half of every scene switch.
--
--     Scenes.Add { name = "world", title = "世界", type = 2, Enter = function() end, Leave = function() end }
--
-- Optional: `mode` and `detail` for the switch, `InitData` to hand the scene its texts, and `Show` and `Hide`, for which
-- `Enter` and `Leave` otherwise serve.

Scenes = { all = {}, current = nil }

local byName, byType = {}, {}
-- The client drops a switch asked for while a scene still loads, from the switch until the scene has entered, which
-- it says with SCENE_CHANGE. The last place asked for in that time waits here, and goes once the loading screen is gone.
local loading, waiting = false, nil

-- The design's shape, height over width. On a screen taller than that the client confines a scene's camera to a
-- centred band of this shape, and leaves the rest of the screen black.
local DESIGN_HEIGHT_PER_WIDTH = 750 / 1334

--- The part of a screen of this size that a scene's camera draws, as its top left corner and its size, in the same
--- units, y down: the whole screen, or the centred band that a screen taller than the design's leaves the camera.
function Scenes.Picture(screen)
    local height = math.min(screen.y, screen.x * DESIGN_HEIGHT_PER_WIDTH)
    return Vector2.New(0, (screen.y - height) / 2), Vector2.New(screen.x, height)
end

function Scenes.Add(scene)
    table.insert(Scenes.all, scene)
    byName[scene.name] = scene
    byType[scene.type] = byType[scene.type] or scene
end

function Scenes.Go(name)
    local scene = assert(byName[name], "there is no scene " .. tostring(name))
    if loading then
        -- Asking for the place that is loading takes back what was asked before.
        waiting = scene ~= (Scenes.next or Scenes.current) and scene or nil
        return
    end
    if scene == Scenes.current then
        return
    end
    -- Several places may share a kind of scene.
    Scenes.next, loading = scene, true
    if scene.detail then
        LuaHelper.SwitchScene(scene.type, scene.mode or 0, scene.detail)
    else
        LuaHelper.SwitchScene(scene.type, scene.mode or 0)
    end
end

local function Run(type, ...)
    local scene = byType[type]
    for _, step in ipairs { ... } do
        if scene and scene[step] then
            return scene[step]()
        end
    end
end

--- The place that goes once the scene now loading has loaded, or nil.
function Scenes.Waiting()
    return waiting
end

GameEvent.On(Event.SCENE_CHANGE, function()
    loading = false
end)

GameEvent.On(Event.SCENE_LOAD_COMPLETED, function()
    local scene = waiting
    waiting = nil
    if scene and not loading then
        Scenes.Go(scene.name)
    end
end)

GameEvent.On(Event.CLOSE_LUA_UI, function()
    waiting = nil
end)

-- The client's own switches too, such as the login's to the city.
GameEvent.On(Event.SCENE_PRE_ENTER, function(type)
    loading = true
    if Scenes.next and Scenes.next.type == type then
        byType[type] = Scenes.next
    end
    local data = Run(type, "InitData")
    if data then
        LuaHelper.LuaSceneInitData(data)
    end
end)

for id, steps in pairs { [Event.SCENE_ENTER] = { "Enter" }, [Event.SCENE_SHOW] = { "Show", "Enter" } } do
    GameEvent.On(id, function(type)
        Scenes.current, Scenes.next = byType[type], nil
        Run(type, unpack(steps))
        LuaHelper.LuaEnterSceneComplete()
    end)
end

for id, steps in pairs { [Event.SCENE_LEAVE] = { "Leave" }, [Event.SCENE_HIDE] = { "Hide", "Leave" } } do
    GameEvent.On(id, function(type)
        Run(type, unpack(steps))
        LuaHelper.LuaLeaveSceneComplete()
    end)
end
