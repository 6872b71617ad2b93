-- The hero display. The client stages the hero; the rules choose who, frame them and say when a drag turns them.

Hero = { shown = nil, loaded = false, standing = false }

local KNIGHT = 200001
-- Each hero's name and calling, as the stage and the unlock announce them.
Hero.NAMES = { [200001] = "边境骑士 奥德里克", [200002] = "银枪女王 伊莎琳" }

--- The hero's name in the player's words.
function Hero.Name(id)
    return L(Hero.NAMES[id] or "")
end
-- Thousandths of a degree per pixel of drag.
HostLuaHelper.variables = HostLuaHelper.variables or {}
HostLuaHelper.variables.commander_rotate = 400

-- Camera and look point of the centre and the side framing, and the field of view. The camera stands where the stage's
-- own does, which sees the whole plate above the bottom bar.
local FRAMING = {
    pcy = 0.09, ly = 0.42, pd = 1.7,
    centreCamera = Vector3.New(0, 1.45, 4.8), centreLook = Vector3.New(0, 1.1, 0),
    sideCamera = Vector3.New(1.2, 1.45, 4.8), sideLook = Vector3.New(-0.7, 1.1, 0),
    fieldOfView = 40,
}

function Hero.Show(id)
    Hero.shown, Hero.loaded = id, false
    LuaHelper.SetCharacterShow(id, true)
end

--- Puts the field and the hero on the stage, unless they stand there already, and names the hero.
function Hero.Stand()
    if not Hero.standing then
        Hero.standing = true
        LuaHelper.SetCharacterBGShow("Prefabs/Scene/Show/bg_field", "#c8c0b4", Vector3.New(45, 150, 0))
        Hero.Show(Hero.shown or KNIGHT)
    end
    GameEvent.OnEvent("notice", Hero.Name(Hero.shown))
end

Scenes.Add {
    name = "hero", title = "英雄", type = 5,
    Enter = function()
        -- A display on its way takes the whole stage: neither the field nor the hero shows beneath it.
        if not Displays.Arrive() then
            Hero.Stand()
        end
    end,
    Leave = function()
        Hero.standing = false
        GameEvent.OnEvent("notice", "")
    end,
    -- The hero, once on the stage; or the display that took the stage instead.
    Stands = function()
        return Hero.loaded or not Hero.standing
    end,
    -- The stage comes at once, with no loading screen, and its hero a few frames later.
    coveredIn = true,
}

GameEvent.On("C_CHARACTER_LOAD_COMPLETE", function()
    if Hero.loaded then
        return
    end
    Hero.loaded = true
    local c = FRAMING
    LuaHelper.SetScalceConfig(c.pcy, c.ly, c.pd, c.centreCamera, c.centreLook, c.sideCamera, c.sideLook, c.fieldOfView)
    LuaHelper.OnInitCameraPos(true)
end)

-- A finger on the stage turns the hero from where it came down.
GameEvent.On("C_COMMANDER_TOUCH_BEGIN_ROTATE", function(position)
    LuaHelper.SetCharacterRotatePosition(position)
end)
