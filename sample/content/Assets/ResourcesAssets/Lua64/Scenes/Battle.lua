-- The battle ground. The client assembles the ford from its description; the rules bring on the heroes and play
-- the fight out.

Battle = { ready = false, units = {} }

local Loader = Hzn.Framework.Managers.ResourceLoader
local GROUND = "Ford"
local HEROES = { left = "Prefabs/Character/Commander/Hero_Knight", right = "Prefabs/Character/Commander/Hero_Queen" }

local function Bring(side)
    Loader.ReadPrefabSyncForLua(nil, HEROES[side], function(hero)
        local at = Engine.SceneObject.Find("[Art]/point/" .. side)
        hero.transform.position = at.transform.position
        Battle.units[side] = hero
    end)
end

Scenes.Add {
    name = "battle", title = "战斗", type = 4,
    Enter = function()
        Battle.ready, Battle.units = false, {}
        LuaHelper.ImportBattleScene(GROUND)
    end,
}

-- The ground is built: the heroes face each other, and the knight strikes in a close-up.
GameEvent.On(Event.BATTLE_LOADING_UI_CALLBACK, function()
    Bring("left")
    Bring("right")
    local knight, queen = Battle.units.left, Battle.units.right
    if knight and queen then
        LuaHelper.LookAtPosition(knight.transform, queen.transform.position)
        LuaHelper.LookAtPosition(queen.transform, knight.transform.position)
    end
    Battle.ready = true
end)

function Battle.Strike()
    local knight = Battle.units.left
    LuaHelper.MoveToCloseUpCamera(knight.transform, true, Vector3.New(2.5, 2, -9), Vector3.New(15, -25, 0))
    LuaHelper.BattleShakeCamera(true)
end

function Battle.Wide()
    LuaHelper.ResetToBattleMainCamera()
end
