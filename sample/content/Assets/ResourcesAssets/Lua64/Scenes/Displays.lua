-- Displays that lie over whatever scene is shown: the player's lord, and the camp.

-- `open`: the display asked for or up, "lord" or "camp"; `from`: the place that asked for it, which it belongs to;
-- `under`: the display that the lord was shown over, which the card brings back.
-- `lordReading`: the lord asked for, until it is closed; it holds the display once that has come.
Displays = { lord = nil, lordReading = nil, campReady = false, open = nil, from = nil, under = nil }

local LORD_DISPLAY = "Prefabs/Scene/Show/Lord_Display"
local LORD = "Prefabs/Character/Commander/Hero_Queen"
local QUEEN = 200002 -- The lord's hero, as the stage names it.
local KNIGHT = 200001 -- The hero who keeps the camp.
local CAMP = { "Prefabs/Scene/Camp/CampShow_root", "Prefabs/Scene/Camp/camp_bg", "Prefabs/Character/Commander/Hero_Knight" }
local MODEL_LOADED_FINISHED = 37

function Displays.OpenLord()
    if Displays.lord or Displays.lordReading then
        return
    end
    GameEvent.OnEvent("notice", L("你的领主：%s", Hero.Name(QUEEN)))
    -- What comes once the lord was closed goes (Reads.Prefab); the display that has come goes with the lord even
    -- before its model.
    local reading = {}
    Displays.lordReading = reading
    local function wanted()
        return Displays.lordReading == reading
    end
    Reads.Prefab(LORD_DISPLAY, wanted, function(display)
        local light = display.transform:Find("light").gameObject
        local lord = LuaHelper.InitLordShowBg(display, display, light)
        reading.show, reading.display = lord, display
        Reads.Prefab(LORD, wanted, function(model)
            model.transform:SetParent(display.transform:Find("Stand"), false)
            LuaHelper.SetShowCharacter(lord, model, true, true)
            LuaHelper.EnableLordCamera(lord, true)
            Displays.lord = { show = lord, display = display, model = model }
        end)
    end, function()
        -- Without its display the lord can be asked for again.
        if wanted() then
            Displays.lordReading = nil
        end
    end)
end

function Displays.CloseLord()
    local lord = Displays.lord or Displays.lordReading
    Displays.lord, Displays.lordReading = nil, nil
    if not (lord and lord.display) then
        return
    end
    LuaHelper.ClearCharacter(lord.show)
    LuaHelper.DisposeLordShow(lord.show)
    Engine.SceneObject.Destroy(lord.display)
end

--- With `stop`, the camp is abandoned while it loads, and whatever arrives is taken down at once.
function Displays.OpenCamp(stop)
    Displays.campReady = false
    GameEvent.OnEvent("notice", L("%s 在你的营地", Hero.Name(KNIGHT)))
    LuaHelper.ShowCamp(CAMP[1], CAMP[2], CAMP[3])
    if stop then
        LuaHelper.SetCampShowLoadStop(true)
    end
end

-- A camp taken down while its soldier was on its way still says so when he comes; no camp stands then.
GameEvent.On(MODEL_LOADED_FINISHED, function()
    Displays.campReady = Displays.open == "camp"
end)

--- The camp belongs to the window that showed it; closing that takes the display down, and the next opens afresh.
--- What of it is still on its way, its root too, goes as it comes, or it would stand over the place the player went to.
function Displays.CloseCamp()
    LuaHelper.SetCampShowLoadStop(true)
    local camp = Engine.SceneObject.Find("CampShow")
    if camp then
        Engine.SceneObject.Destroy(camp)
    end
    Displays.campReady = false
end

-- The HUD's bar lights the place that the display up belongs to, and hears of each change here, which no scene switch
-- need follow.
local function Changed()
    GameEvent.OnEvent("displays")
end

-- Takes whatever display is up down, but keeps the place that it belongs to, for the one that follows it there.
local function TakeDown()
    Displays.open, Displays.under = nil, nil
    Displays.CloseLord()
    Displays.CloseCamp()
end

--- Whatever display is up or on its way, as when the player goes elsewhere: nothing of it follows them there, and the
--- next belongs to wherever it is opened.
function Displays.CloseAll()
    Displays.wanted, Displays.from = nil, nil
    TakeDown()
    Changed()
end

--- The place that a player is in: the one that opened the display that is up, though it plays on the hero's stage.
function Displays.Place()
    local from = Displays.open and Displays.from
    for _, scene in ipairs(Scenes.all) do
        if scene.name == from then
            return scene
        end
    end
    return Scenes.current
end

-- The displays are the game's: at the return to login they go with it, or they would stand over the login screen and
-- over the next game's city, which knows nothing of them.
GameEvent.On(Event.ON_GAME_RETURN_LOGIN, Displays.CloseAll)

local OPENERS = { lord = Displays.OpenLord, camp = function() Displays.OpenCamp(false) end }

--- For the player: "lord" or "camp". Both are lit for the hero's stage, so from anywhere else the player is taken there
--- first, and the display opens as the stage is entered.
function Displays.Show(which)
    local onStage = Scenes.current and Scenes.current.name == "hero"
    -- Asked for again while it loads, the lord still lies over what it was shown over.
    local under = Displays.open ~= which and Displays.open or Displays.under
    under = which == "lord" and onStage and under or nil
    -- On the stage, a display in the place of another belongs where that did, and one over nothing to the stage.
    local from = Displays.open and Displays.from
    TakeDown()
    Displays.open, Displays.under = which, under
    if onStage then
        Displays.from = from
        Changed()
        return OPENERS[which]()
    end
    Displays.wanted, Displays.from = which, Scenes.current and Scenes.current.name
    Changed()
    Scenes.Go("hero")
end

--- Takes the display down, and the player back to where they asked for it: to the camp that the lord was shown over,
--- or to the place; on the hero's stage itself the hero stands there again, and is named again.
function Displays.Back()
    local from, under = Displays.from, Displays.under
    if under then
        TakeDown()
        Displays.open = under
        Changed()
        return OPENERS[under]()
    end
    Displays.CloseAll()
    if from and from ~= "hero" then
        Scenes.Go(from)
    elseif Scenes.current and Scenes.current.name == "hero" then
        Hero.Stand()
    end
end

--- Called by the hero's stage as it is entered. True when a display was asked for, which then opens at once and takes
--- the whole stage.
function Displays.Arrive()
    local which = Displays.wanted
    Displays.wanted = nil
    if not which then
        return false
    end
    OPENERS[which]()
    return true
end
