-- The battle ground. The client assembles the ford from its description; the rules bring on the heroes and play
-- the fight out.

Battle = { ready = false, units = {}, soldiers = {}, raiders = {}, report = nil, round = 0, strikes = 0, blowsEnded = {},
           landed = 0, over = false, waited = 0, asked = 0, visit = 0 }

local pb = require "protobuf_c"
local GROUND = "Ford"
local REPORT, REPORT_ID = 9002, "skirmish"
-- Seconds between two rounds of the report's playback, and the rounds that one shot of the camera holds: a cut comes
-- no oftener than every three seconds, long enough to see what the shot shows.
local ROUND_SECONDS, SHOT_ROUNDS = 1, 3
-- Seconds of the field's waiting for the report before the player is told that it is not coming: the service answers
-- at once, and one that has no report for the battle, or has gone, says nothing that the scripts hear.
local REPORT_PATIENCE = 10
-- The player's knight against the hill raiders' chief.
local HEROES = { left = "Prefabs/Character/Commander/Hero_Knight", right = "Prefabs/Character/Commander/Hero_Raider" }
-- The knight's rank of soldiers, who share one model, its clips and its controller.
local SOLDIER, RAIDER = "Prefabs/Character/Soldier/Soldier", "Prefabs/Character/Soldier/Raider"
-- They stand behind the knight, to his right, where the close-up camera does not look, on their own bank.
local RANK = { Vector3.New(1, 0, -5), Vector3.New(3, 0, -4.2), Vector3.New(2.2, 0, -6.6) }
-- The raiders round their chief, across the ford, facing the knight's side. One falls at each third of the fight.
local RAIDERS = { Vector3.New(2.4, 0, 5.6), Vector3.New(5.4, 0, 2.6), Vector3.New(5.2, 0, 5.4) }
local KNIGHT_SIDE = Vector3.New(-4, 0, -4)
-- What the chief throws at the knight, and the height of its flight over time.
local STONE, ARC = "Prefabs/Effect/Battle/stone", "Prefabs/Effect/Battle/throw_arc"
-- Hundredths of a unit per second.
local THROW_SPEED = 900
-- What the knight's rank's blows and the stone's landing sound like: the battle's own bank has it.
local CLASH = "Battle_Clash"

-- Reads a unit for this visit of the battle; one that comes once the battle was left goes (Reads.Prefab).
local function Summon(path, place)
    local visit = Battle.visit
    Reads.Prefab(path, function() return Battle.visit == visit end, place)
end

-- The heroes face each other once both stand, however late either came.
local function Face()
    local knight, chief = Battle.units.left, Battle.units.right
    if knight and chief then
        LuaHelper.LookAtPosition(knight.transform, chief.transform.position)
        LuaHelper.LookAtPosition(chief.transform, knight.transform.position)
    end
end

local function Bring(side)
    Summon(HEROES[side], function(hero)
        local at = Engine.SceneObject.Find("[Art]/point/" .. side)
        if at then
            hero.transform.position = at.transform.position
        end
        -- A hero stands at his post: his walk belongs to the stages, whose bank has the sound of its steps.
        LuaHelper.AddLuaEngineCompomentHelp(hero):AnimatorPlay("Idle")
        Battle.units[side] = hero
        Face()
    end)
end

-- A soldier of the knight's rank, facing the raiders' side. Its blows end with an event of their own.
local function Enlist(at)
    Summon(SOLDIER, function(soldier)
        soldier.transform.position = at
        LuaHelper.LookAtPosition(soldier.transform, Vector3.New(4, 0, 4))
        local help = LuaHelper.AddLuaEngineCompomentHelp(soldier)
        -- The clips are shared: each end event goes onto them once, whoever asks.
        help:AddAnimationEvent()
        table.insert(Battle.soldiers, help)
        Battle.units["soldier" .. #Battle.soldiers] = soldier
    end)
end

-- A raider of the chief's side, facing the knight's. Raiders only stand and fall.
local function Raise(at)
    Summon(RAIDER, function(raider)
        raider.transform.position = at
        LuaHelper.LookAtPosition(raider.transform, KNIGHT_SIDE)
        table.insert(Battle.raiders, raider)
        Battle.units["raider" .. #Battle.raiders] = raider
    end)
end

--- Says how the fight stands on the notice line.
local function Say(text)
    GameEvent.OnEvent("notice", text)
end

Scenes.Add {
    name = "battle", title = "战斗", type = 4,
    Enter = function()
        Battle.visit = Battle.visit + 1
        Battle.ready, Battle.units, Battle.report, Battle.round, Battle.over, Battle.waited = false, {}, nil, 0, false, 0
        Battle.asked = 0
        Battle.soldiers, Battle.raiders, Battle.strikes, Battle.blowsEnded, Battle.landed = {}, {}, 0, {}, 0
        -- The ground brings its own two cameras; the city's would draw over them.
        LuaHelper.CloseMainCamera()
        LuaHelper.ImportBattleScene(GROUND)
    end,
    Leave = function()
        Battle.visit = Battle.visit + 1
        Battle.ready, Battle.report = false, nil
        -- Whoever the rules brought on leaves with the ground: the units stand at the top of the tree, where leaving
        -- a scene doesn't reach, and each battle brings new ones.
        for _, unit in pairs(Battle.units) do
            if not Runtime.IsNull(unit) then
                Engine.SceneObject.Destroy(unit)
            end
        end
        if Battle.flying and not Runtime.IsNull(Battle.flying) then
            Engine.SceneObject.Destroy(Battle.flying)
        end
        Battle.units, Battle.soldiers, Battle.raiders, Battle.flying = {}, {}, {}, nil
        Say("")
        GameEvent.OnEvent("stage", nil)
        LuaHelper.OpenMainCamera()
    end,
}

local registered = false

-- The server's account of the fight: who met whom, and what each round cost. The battle plays the first that comes
-- once it has asked for one; the same again, or one that comes when no battle waits for it (or no longer does), is
-- nobody's.
Network.On(REPORT, function(body)
    if not Battle.ready or Battle.report or Battle.over then
        return
    end
    if not registered then
        -- The world map may have registered the same schema already, which is as good.
        pcall(pb.register, LuaHelper.GetProtocalBuffer())
        registered = true
    end
    Battle.report, Battle.round = pb.decode("sample.SkirmishReport", body), 0
end)

-- The ground is built: the heroes face each other, and the knight strikes in a close-up.
GameEvent.On(Event.BATTLE_LOADING_UI_CALLBACK, function()
    -- A ground whose description could not be read is built with nothing on it, its two cameras neither: there is no
    -- fight to show, and the player is told so and led home.
    if Runtime.IsNull(LuaHelper.BattleCamera) or Runtime.IsNull(LuaHelper.ShotCamera) then
        Say(L("战场未能载入。点击返回主城"))
        GameEvent.OnEvent("stage", function() Scenes.Go("city") end)
        return
    end
    Bring("left")
    Bring("right")
    for _, at in ipairs(RANK) do
        Enlist(at)
    end
    for _, at in ipairs(RAIDERS) do
        Raise(at)
    end
    -- The ground's close-up camera comes on with it; the fight opens wide.
    LuaHelper.ResetToBattleMainCamera()
    Battle.ready = true
    Say(L("正在等待战报……"))
    LuaHelper.SendSLGBattleHttp(LuaHelper.DataMgr().m_playerData.ApiUrl, REPORT_ID)
end)

-- Plays the report back, a round a second: each shot holds three rounds, the knight's rank striking in a close-up and
-- then the field wide while the chief's stone flies.
GameEvent.On("tick", function()
    local report = Battle.report
    if Battle.ready and not report and not Battle.over then
        Battle.asked = Battle.asked + Runtime.Time.deltaTime
        if Battle.asked >= REPORT_PATIENCE then
            Battle.GiveUp()
        end
        return
    end
    if not (Battle.ready and report and Battle.units.left) or Battle.over then
        return
    end
    Battle.waited = Battle.waited + Runtime.Time.deltaTime
    if Battle.waited < ROUND_SECONDS then
        return
    end
    Battle.waited = Battle.waited - ROUND_SECONDS
    if Battle.round >= #report.losses then
        return Battle.End()
    end
    Battle.round = Battle.round + 1
    Say(L("第%s回合：山贼折损%s人。", Battle.round, report.losses[Battle.round]))
    Battle.Fell()
    local shot, into = math.floor((Battle.round - 1) / SHOT_ROUNDS), (Battle.round - 1) % SHOT_ROUNDS
    if into ~= 0 then
        return
    end
    if shot % 2 == 0 then
        Battle.Strike()
    else
        Battle.Wide()
        Battle.Throw()
    end
end)

-- Each soldier's strike, as its attack state reports it: the kind of blow and its share of the damage.
GameEvent.On(Event.BATTLE_EFFECT_STATE_TRIGGER, function(kind, damage)
    Battle.strikes = Battle.strikes + 1
end)

GameEvent.On(Event.BATTLE_ANIMATION_ATTACK1_END, function(soldier)
    Battle.blowsEnded[soldier] = (Battle.blowsEnded[soldier] or 0) + 1
end)

-- The stone is gone when it lands, and the knight's side feels it.
GameEvent.On(Event.BATTLE_EFFECT_THROW_PARABOLA_END, function(target, index)
    Battle.landed, Battle.flying = Battle.landed + 1, nil
    if Battle.ready and not Battle.over then
        LuaHelper.BattleShakeCamera(false)
        LuaHelper.PlaySoundEvent(CLASH)
        Say(L("石块砸在骑士的盾上！"))
    end
end)

-- The raiders' rank thins as the report's rounds go by: one falls, face down, at each third of the fight.
function Battle.Fell()
    local report, standing = Battle.report, #Battle.raiders
    local fallen = math.floor(Battle.round * standing / #report.losses)
    for n = 1, math.min(fallen, standing) do
        Battle.Fall(Battle.raiders[n])
    end
end

--- Lays a unit face down, once.
function Battle.Fall(unit)
    if unit and not Runtime.IsNull(unit) and unit.transform.localEulerAngles.x < 45 then
        local turn = unit.transform.localEulerAngles
        unit.transform.localEulerAngles = Vector3.New(90, turn.y, 0)
    end
end

--- The report is played out: the field is shown wide, the winner is named, and a tap takes the player home.
function Battle.End()
    local report = Battle.report
    Battle.over = true
    Battle.Wide()
    -- The beaten side's hero falls with his men.
    Battle.Fall(Battle.units[report.attackerWon and "right" or "left"])
    local winner = report.attackerWon and report.attacker or report.defender
    Say(L("%s 获胜！点击返回主城", L(winner)))
    GameEvent.OnEvent("stage", function() Scenes.Go("city") end)
end

--- No report has come: the field stays still, the player is told so, and a tap takes the player home.
function Battle.GiveUp()
    Battle.over = true
    Say(L("战报没有送达。点击返回主城"))
    GameEvent.OnEvent("stage", function() Scenes.Go("city") end)
end

-- The chief throws a stone at the knight; it flies in an arc and is gone when it lands.
function Battle.Throw()
    local knight, chief = Battle.units.left, Battle.units.right
    if not (knight and chief) then
        return
    end
    Summon(STONE, function(stone)
        local from = chief.transform.position
        stone.transform.position = Vector3.New(from.x, from.y + 1.6, from.z)
        Battle.flying = stone
        LuaHelper.AddLuaEngineCompomentHelp(chief):ShowThrowParabola(stone.transform, knight.transform, ARC, THROW_SPEED,
            Battle.round)
    end)
end

function Battle.Strike()
    local knight = Battle.units.left
    LuaHelper.MoveToCloseUpCamera(knight.transform, true, Vector3.New(2.5, 2, -9), Vector3.New(15, -25, 0))
    LuaHelper.BattleShakeCamera(true)
    LuaHelper.PlaySoundEvent(CLASH)
    for _, soldier in ipairs(Battle.soldiers) do
        soldier:AnimatorPlay("Attack1")
    end
end

function Battle.Wide()
    LuaHelper.ResetToBattleMainCamera()
end
