-- The battle ground. The client assembles the ford from its description; the rules bring on the heroes and play
-- the fight out.

Battle = { ready = false, units = {}, report = nil, round = 0 }

local Loader = Hzn.Framework.Managers.ResourceLoader
local pb = require "protobuf_c"
local GROUND = "Ford"
local REPORT, REPORT_ID = 9002, "skirmish"
-- Frames between two rounds of the report's playback.
local ROUND_FRAMES = 20
local HEROES = { left = "Prefabs/Character/Commander/Hero_Knight", right = "Prefabs/Character/Commander/Hero_Queen" }

local function Bring(side)
    Loader.ReadPrefabSyncForLua(nil, HEROES[side], function(hero)
        -- The hero keeps its bundle loaded for as long as it stands.
        Loader.AddLifeRef(hero, HEROES[side])
        local at = Engine.SceneObject.Find("[Art]/point/" .. side)
        hero.transform.position = at.transform.position
        Battle.units[side] = hero
    end)
end

Scenes.Add {
    name = "battle", title = "战斗", type = 4,
    Enter = function()
        Battle.ready, Battle.units, Battle.report, Battle.round = false, {}, nil, 0
        -- The ground brings its own two cameras; the city's would draw over them.
        LuaHelper.CloseMainCamera()
        LuaHelper.ImportBattleScene(GROUND)
    end,
    Leave = function()
        Battle.ready, Battle.report = false, nil
        -- The heroes stand at the top of the tree, where leaving a scene doesn't reach: each battle brings new ones.
        for side, hero in pairs(Battle.units) do
            if not Runtime.IsNull(hero) then
                Engine.SceneObject.Destroy(hero)
            end
            Battle.units[side] = nil
        end
        LuaHelper.OpenMainCamera()
    end,
}

local registered = false

-- The server's account of the fight: who met whom, and what each round cost.
Network.On(REPORT, function(body)
    if not registered then
        -- The world map may have registered the same schema already, which is as good.
        pcall(pb.register, LuaHelper.GetProtocalBuffer())
        registered = true
    end
    Battle.report, Battle.round = pb.decode("sample.SkirmishReport", body), 0
end)

-- The ground is built: the heroes face each other, and the knight strikes in a close-up.
GameEvent.On(Event.BATTLE_LOADING_UI_CALLBACK, function()
    Bring("left")
    Bring("right")
    local knight, queen = Battle.units.left, Battle.units.right
    if knight and queen then
        LuaHelper.LookAtPosition(knight.transform, queen.transform.position)
        LuaHelper.LookAtPosition(queen.transform, knight.transform.position)
    end
    -- The ground's close-up camera comes on with it; the fight opens wide.
    LuaHelper.ResetToBattleMainCamera()
    Battle.ready = true
    LuaHelper.SendSLGBattleHttp(LuaHelper.DataMgr().m_playerData.ApiUrl, REPORT_ID)
end)

-- Plays the report back: the knight strikes in a close-up on odd rounds, the wide camera shows the field on even ones.
local frames = 0
GameEvent.On("tick", function()
    local report = Battle.report
    if not (Battle.ready and report and Battle.units.left) or Battle.round >= #report.rounds then
        return
    end
    frames = frames + 1
    if frames < ROUND_FRAMES then
        return
    end
    frames = 0
    Battle.round = Battle.round + 1
    if Battle.round % 2 == 1 then
        Battle.Strike()
    else
        Battle.Wide()
    end
end)

function Battle.Strike()
    local knight = Battle.units.left
    LuaHelper.MoveToCloseUpCamera(knight.transform, true, Vector3.New(2.5, 2, -9), Vector3.New(15, -25, 0))
    LuaHelper.BattleShakeCamera(true)
end

function Battle.Wide()
    LuaHelper.ResetToBattleMainCamera()
end
