-- The places that a player can go to, and the scripts' half of every scene switch.
--
--     Scenes.Add { name = "world", title = "世界", type = 2, Enter = function() end, Leave = function() end }
--
-- Optional: `mode` and `detail` for the switch, `InitData` to hand the scene its texts, and `Show` and `Hide`, for which
-- `Enter` and `Leave` otherwise serve. `Stands` says whether what the scene shows has come: the scene counts as entered,
-- and the loading screen goes, only once it has. `covered`: the client has no loading screen of its own for the
-- switches into and out of the scene, and the scripts' transition covers them; `coveredIn`: only into it.

Scenes = { all = {}, current = nil }

local byName, byType = {}, {}
-- The client drops a switch asked for while a scene still loads, from the switch until the scene has entered, which
-- it says with SCENE_CHANGE. The last place asked for in that time waits here, and goes once the loading screen is gone.
local loading, waiting = false, nil
-- The scene entered whose word that it has entered waits until what it shows has come, and the frames it has waited.
local holding = nil
-- The switch that goes once the transition covers the screen.
local covering = nil
-- A stage's model arrives within a frame or two; one that never comes must not keep the loading screen up for good, so
-- the scene stands without it after as long as the stage's own lock on the touch lasts.
local HOLD_FRAMES = 90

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
    local function switch()
        if scene.detail then
            LuaHelper.SwitchScene(scene.type, scene.mode or 0, scene.detail)
        else
            LuaHelper.SwitchScene(scene.type, scene.mode or 0)
        end
    end
    -- Without a loading screen the client shows black, where the scene before has gone, until the new one has entered.
    -- The client's own end of the switch takes the transition away. The switch waits for the next frame: the screen
    -- silences the music once it covers, after its callback, and the scene's own would go with it.
    if scene.covered or scene.coveredIn or Scenes.current and Scenes.current.covered then
        LuaHelper.TransitionIn(function()
            covering = switch
        end, false)
    else
        switch()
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
        if Scenes.current and Scenes.current.Stands then
            holding = { scene = Scenes.current, frames = 0 }
        else
            LuaHelper.LuaEnterSceneComplete()
        end
    end)
end

-- At the first frame that begins with the scene standing: a stage's camera comes at the end of the frame in which its
-- model was placed, and the frame before would show the stage empty, or nothing at all.
GameEvent.On("tick", function()
    local switch = covering
    covering = nil
    if switch then
        switch()
    end
    if not holding then
        return
    end
    holding.frames = holding.frames + 1
    if holding.scene.Stands() or holding.frames >= HOLD_FRAMES then
        holding = nil
        LuaHelper.LuaEnterSceneComplete()
    end
end)

for id, steps in pairs { [Event.SCENE_LEAVE] = { "Leave" }, [Event.SCENE_HIDE] = { "Hide", "Leave" } } do
    GameEvent.On(id, function(type)
        if holding and holding.scene.type == type then
            holding = nil
        end
        Run(type, unpack(steps))
        LuaHelper.LuaLeaveSceneComplete()
    end)
end
