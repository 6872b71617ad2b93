-- What the server says stands round the camera: castles with their territories, monsters, rebel camps and marches.
-- The scripts own the units' objects; marches walk their route line and line up for a fight at its end.

local pb = require "protobuf_c"

local VIEW_REQUEST, VIEW, MARCH_ORDER = 9003, 9004, 9005
local PREFABS = "Prefabs/Model/World/Common/"
local CASTLE, MONSTER, REBELS, MARCH = 1, 2, 3, 4
local TERRITORY = 3
-- A march's camp colour and its route's, by alliance.
local CAMPS = { { 0.25, 0.55, 0.95 }, { 0.9, 0.3, 0.25 }, { 0.95, 0.8, 0.2 } }
-- Where the soldiers of a fight stand round its centre, slot 1 first.
local ATTACK = {}
for n = 0, 8 do
    local angle = n / 9 * 2 * math.pi
    ATTACK[#ATTACK + 1] = Vector2.New(0.55 * math.cos(angle), 0.4 * math.sin(angle))
end
local REBEL_ATTACK_EVERY = 12
-- Soldier kinds are resource ids, which are 32-bit.
local MAX_KIND = 2147483647

-- With `quiet` set, the map asks the server for nothing and shows only the land.
WorldUnits = { quiet = false, known = {}, told = {}, marches = {}, camps = {}, monsters = {}, territories = {},
               badges = {}, badgeModels = {}, clock = 0 }
-- The cells that castles and monsters stand on, each with how many stand there. The map makes their scenery afresh
-- whenever they stream back in.
WorldUnits.occupied = {}
-- The castles, monsters and rebel camps placed, by id, with their objects, so that those the camera leaves far behind
-- can be forgotten.
WorldUnits.placed = {}
-- A unit that the map no longer shows, which the next view that names it places afresh. Its last word goes with it, or
-- every march that a view has named would be kept for as long as the map is shown.
local function Unknown(id)
    WorldUnits.known[id], WorldUnits.told[id] = nil, nil
end

HostLuaHelper.variables.march_width = 24
HostLuaHelper.variables.march_dragon_width = 32
HostLuaHelper.variables.monster_attack_time = 6000
HostLuaHelper.variables.attack_eff = 2100001

local registered = false
local function Schema()
    if not registered then
        pb.register(LuaHelper.GetProtocalBuffer())
        registered = true
    end
end

-- An object of a placed unit that comes once the unit is forgotten goes at once; so does one that comes once the map
-- was left (the player's own badge has no unit), which would otherwise stand at the top of the next scene.
local function Place(path, cell, ready, unit)
    local root = LuaHelper.GetWorldNodeRoot()
    Hzn.Framework.Managers.ResourceLoader.ReadPrefabSyncForLua(root, PREFABS .. path, function(object)
        if not object then return end
        if (unit and unit.gone) or Runtime.IsNull(root) then
            object:Destroy()
            return
        end
        if unit then unit.objects[#unit.objects + 1] = object end
        object.transform:SetParent(root)
        object.transform.position = LuaHelper.IdxToWorldPos(cell)
        ready(object)
    end)
end

-- Each alliance's badge: its pattern, its frame, and their colours. The first is the player's own alliance's, the
-- tower on a blue shield that the player's card shows.
local BADGES = {
    { "Art/Badge/pattern_tower", "Art/Badge/frame_shield", Vector3.New(245, 240, 225), Vector3.New(60, 120, 220) },
    { "Art/Badge/pattern_star", "Art/Badge/frame_round", Vector3.New(240, 240, 240), Vector3.New(200, 60, 55) },
    { "Art/Badge/pattern_star", "Art/Badge/frame_round", Vector3.New(90, 60, 30), Vector3.New(235, 190, 60) },
}

--- Dresses a badge model in an alliance's badge, and answers the badge.
function WorldUnits.DressBadge(object, alliance)
    local look = BADGES[(alliance - 1) % #BADGES + 1]
    local badge = GameFramework.GuildBadge.New(object)
    badge:SetBadgeParam(look[1], look[2])
    badge:SetPatternColor(look[3])
    badge:SetframeColor(look[4])
    return badge
end

-- The server's 64-bit fields, as numbers: its times fit in a double exactly.
local function Plain(value)
    return Runtime.isint64(value) and value:ToNumber() or value
end

-- A unit's id, which is exact whatever the server gives: a number while a double holds it, else the 64-bit integer,
-- which is a table key as well. Rounded to numbers, two ids above 2^53 that differ by one named one unit, and one near
-- the top of the range named none that the host could take.
local EXACT = 2 ^ 53
local function Id(value)
    if not Runtime.isint64(value) then return value end
    local number = value:ToNumber()
    return math.abs(number) < EXACT and number or value
end

local function IdText(id)
    return Runtime.isint64(id) and Runtime.int64ToString(id) or string.format("%.0f", id)
end

local function IdOf(text)
    local number = tonumber(text)
    return math.abs(number) < EXACT and number or Id(Runtime.toint64(text))
end

--- The player's alliance, or 0 for none.
function WorldUnits.PlayersAlliance()
    return Plain(LuaHelper.DataMgr().m_playerData.AllianceId)
end

-- Every castle of an alliance has its alliance's badge turning above it and the border of its territory round it,
-- which the client draws in the player's own alliance's colour or in the others'.
local function MarkAlliance(unit)
    Place("badge", unit.cell, function(object)
        object.transform.position = object.transform.position + Vector3.New(0, 1.3, 0)
        local badge = WorldUnits.DressBadge(object, unit.alliance)
        object:GetComponent("LuaEngineCompomentHelp"):StartUnlockBadgeAnimator()
        unit.badge, unit.badgeModel = badge, object.transform:Find("model").sceneObject
        WorldUnits.badges[#WorldUnits.badges + 1] = badge
        WorldUnits.badgeModels[#WorldUnits.badgeModels + 1] = unit.badgeModel
    end, unit.objects and unit)
    local cells = GameFramework.WorldTool.CreateArea(unit.cell, TERRITORY, true)
    -- The map tells alliances apart by their exact ids; the colours above only need a number.
    local exact = unit.allianceId or unit.alliance
    for _, cell in ipairs(cells) do cell.belongAlliance = exact end
    LuaHelper.DrawMapArea(unit.cell, TERRITORY, exact, cells)
    WorldUnits.territories[unit.cell] = cells
end

local function Without(list, item)
    for n = #list, 1, -1 do
        if list[n] == item then table.remove(list, n) end
    end
end

-- What stands on a cell takes the place of the scenery that can give way there: the rocks, or a deer, which would
-- otherwise graze in the middle of a pack of wolves and take the taps meant for them.
local function Occupy(cell)
    WorldUnits.occupied[cell] = (WorldUnits.occupied[cell] or 0) + 1
    LuaHelper.OnCommingServerDataDeleteNatures(cell)
end

-- Once nothing stands there, a cell in view has its scenery back.
local function Vacate(cell, inView)
    local count = (WorldUnits.occupied[cell] or 1) - 1
    WorldUnits.occupied[cell] = count > 0 and count or nil
    if count <= 0 and inView then LuaHelper.OnRemoveServerDataAddNatures(cell) end
end

local function AddCastle(unit)
    for _, cell in ipairs(GameFramework.WorldTool.CreateArea(unit.cell, 3, false)) do Occupy(cell.idx) end
    Place("castle", unit.cell, function() end, unit)
    if unit.alliance >= 1 then MarkAlliance(unit) end
end

-- The player's own castle, which the map puts down itself, is marked as every castle of an alliance is, once the
-- player belongs to one.
GameEvent.On(Event.OUTER_CITY_CAMREA_READY, function()
    local alliance = WorldUnits.PlayersAlliance()
    if not WorldUnits.quiet and alliance >= 1 then
        MarkAlliance({ cell = LuaHelper.GetMyCastleIdx(), alliance = alliance,
                       allianceId = Id(LuaHelper.DataMgr().m_playerData.AllianceId) })
    end
end)

local function AddMonster(unit)
    Place("wolf", unit.cell, function(object)
        local monster = object:GetComponent("MonsterControl")
        monster:Reset(unit.cell)
        monster:StartPatrol()
        unit.monster = monster
        WorldUnits.monsters[unit.cell] = monster
        Occupy(unit.cell)
    end, unit)
end

-- A pack that has gone gives its cell back, once, and leaves the cell's entry to another pack that stands there still:
-- the server may put a fresh pack where one stands, as it does where a pack is beaten.
local function LetGoOfPack(unit, inView)
    local monster = unit.monster
    if not monster then return end
    unit.monster = nil
    if WorldUnits.monsters[unit.cell] == monster then
        WorldUnits.monsters[unit.cell] = nil
        for _, other in pairs(WorldUnits.placed) do
            if other.monster and other.cell == unit.cell then WorldUnits.monsters[unit.cell] = other.monster end
        end
    end
    Vacate(unit.cell, inView)
end

local function AddRebels(unit)
    Place("rebels", unit.cell, function(object)
        local camp = object:GetComponent("RebelsControl")
        camp:CreateSoliders()
        camp:ChangeState(GameFramework.RebelsBehaviorState.Patroling, -1)
        unit.camp = { camp = camp, cell = unit.cell, due = WorldUnits.clock + math.random() * REBEL_ATTACK_EVERY }
        WorldUnits.camps[#WorldUnits.camps + 1] = unit.camp
    end, unit)
end

-- A unit that the camera has left far behind: its objects, its badge and its territory go, and the server's next view
-- round it places it afresh. One that the server names again otherwise goes in view, where the cells it stood on have
-- their scenery back at once.
local function Forget(unit, inView)
    unit.gone = true
    WorldUnits.placed[unit.id], WorldUnits.known[unit.id], WorldUnits.told[unit.id] = nil, nil, nil
    for _, object in ipairs(unit.objects) do
        if not Runtime.IsNull(object) then object:Destroy() end
    end
    if unit.badge then
        unit.badge:Dispose()
        Without(WorldUnits.badges, unit.badge)
        Without(WorldUnits.badgeModels, unit.badgeModel)
    end
    if WorldUnits.territories[unit.cell] then
        LuaHelper.RemoveMpaArea(unit.cell)
        WorldUnits.territories[unit.cell] = nil
    end
    if unit.kind == CASTLE or unit.kind == "CASTLE" then
        for _, cell in ipairs(GameFramework.WorldTool.CreateArea(unit.cell, 3, false)) do Vacate(cell.idx, inView) end
    end
    LetGoOfPack(unit, inView)
    if unit.camp then Without(WorldUnits.camps, unit.camp) end
end

-- The server's view round a cell reaches some 36 columns and rows from it; what stands more than twice as far from the
-- cell that the camera has settled on is forgotten, so that a long game of jumps holds only what is round the camera.
local FORGET_BEYOND = 72
local function GridOf(cell)
    return GameFramework.WorldTool.WorldPosToGridPos(LuaHelper.IdxToWorldPos(cell))
end
local function Far(at, from)
    return math.max(math.abs(at.x - from.x), math.abs(at.y - from.y)) > FORGET_BEYOND
end
local function ForgetFarFrom(cell)
    local at = GridOf(cell)
    WorldUnits.settledAt = at
    local far = {}
    for _, unit in pairs(WorldUnits.placed) do
        if Far(unit.at, at) then far[#far + 1] = unit end
    end
    for _, unit in ipairs(far) do Forget(unit) end
end

-- Fights of the player's own marches, which end with the wolves driven off and a word of it; and by id, the marches
-- whose fight has begun on this visit to the map, with the start of the march fought (true for one told of as ended
-- while the player was away), which a later view that still lists them does not begin again.
WorldUnits.fights, WorldUnits.fought = {}, {}
-- The player's own marches by id, from the first view that lists them to the word of their fight's end: where they
-- were sent, when their fight is over in the server's time, and whether the player has been told. Unlike what the map
-- shows, this outlives a visit to another scene, so that a fight that ended while the player was elsewhere still has
-- its word on their return. Those not yet told are kept in the preferences too, by account, for a fight that ends
-- while the player has logged out, or has changed the language, which logs in again.
WorldUnits.ownFights = {}
local OWN_FIGHTS = "sample.ownFights."
local ownFightsOf = nil

local function OwnFightsKey()
    return OWN_FIGHTS .. LuaHelper.DataMgr().m_playerData.Account
end

-- As "id:cell:end:sent" for each, with ";" between; those kept before the time sent was kept read "id:cell:end".
local function SaveOwnFights()
    local kept = {}
    for id, own in pairs(WorldUnits.ownFights) do
        if not own.told then
            kept[#kept + 1] = string.format("%s:%d:%.0f:%.0f", IdText(id), own.target, own.endsMs, own.sentMs or 0)
        end
    end
    Engine.Preferences.SetString(OwnFightsKey(), table.concat(kept, ";"))
end

local function LoadOwnFights()
    local key = OwnFightsKey()
    if ownFightsOf == key then return end
    ownFightsOf, WorldUnits.ownFights = key, {}
    for entry in Engine.Preferences.GetString(key, ""):gmatch("[^;]+") do
        local id, cell, ends, sent = entry:match("^(-?%d+):(%d+):(%d+):?(%d*)$")
        if id then
            WorldUnits.ownFights[IdOf(id)] = { target = tonumber(cell), endsMs = tonumber(ends),
                                                   sentMs = tonumber(sent) or 0 }
        end
    end
end

-- A server that began again after the player's march was sent has forgotten it, and never fought its fight: the
-- wolves that it was sent at may well stand there still. It is forgotten here too, and nothing is told of it.
local function ForgetOwnFightsBefore(sinceMs)
    if not sinceMs then return end
    local forgot = false
    for id, own in pairs(WorldUnits.ownFights) do
        if own.sentMs < sinceMs then
            WorldUnits.ownFights[id], forgot = nil, true
        end
    end
    if forgot then SaveOwnFights() end
end

-- The wolves that a march sent at `target` fights: those within two grid columns and rows of it when it was sent. That
-- is the server's reach for a fight, not a distance on the screen, so the pack that goes here is the one that the server
-- replaces. A fresh pack that the server puts there while the fight goes on is not among them.
local function FoesAt(target)
    local foes, packs = {}, {}
    for _, monster in pairs(WorldUnits.monsters) do packs[monster] = true end
    -- Two packs may stand on one cell, which names only one of them.
    for _, unit in pairs(WorldUnits.placed) do
        if unit.monster then packs[unit.monster] = true end
    end
    local at = GameFramework.WorldTool.WorldPosToGridPos(LuaHelper.IdxToWorldPos(target))
    for monster in pairs(packs) do
        if not Runtime.IsNull(monster) then
            local cell = GameFramework.WorldTool.WorldPosToGridPos(monster.transform.position)
            if math.max(math.abs(cell.x - at.x), math.abs(cell.y - at.y)) <= 2 then foes[#foes + 1] = monster end
        end
    end
    return foes
end

local function EndMarch(march)
    -- A view that still lists it once it has ended leaves it out.
    Unknown(march.id)
    if march.line then LuaHelper.DelLine(march.line) end
    if not Runtime.IsNull(march.control) then
        march.control:StartLineup(march.to, ATTACK, march.fightMs, march.id)
        -- The monster fights back for as long as the scripts' "monster_attack_time".
        local monster = WorldUnits.monsters[march.target]
        if monster and not Runtime.IsNull(monster) then monster:StartFight() end
        -- The map's own bank has the clash of a fight.
        if march.own then LuaHelper.PlaySoundEvent("Battle_Clash") end
        march.control:Recover()
        march.control.sceneObject:Destroy()
    end
    WorldUnits.fought[march.id] = march.startMs
    if march.own then
        table.insert(WorldUnits.fights, { id = march.id, foes = march.foes, target = march.target,
                                          due = WorldUnits.clock + march.fightMs / 1000 })
    end
end

-- The word of a fight's end, and the mark on the cell that was won, stay this many seconds, or until the player's next
-- tap on the map, which marks a cell of its own. The map's own word then comes back, as there are fresh wolves to fight.
-- Fights that end together, as two that ended while the player was away, have their words in turn, each on its own
-- cell; after a tap, the next waits as long, so that the cell the player marked is not taken from them at once. Marches
-- that fought one pack together, as a double click sends, have one word.
local VICTORY_SECONDS = 5
WorldUnits.words = {}

local function Told(ids)
    local changed = false
    for _, id in ipairs(ids) do
        local own = WorldUnits.ownFights[id]
        if own and not own.told then own.told, changed = true, true end
    end
    if changed then SaveOwnFights() end
end

local function EndVictory(tapped)
    if not WorldUnits.victoryUntil then return end
    WorldUnits.victoryUntil = nil
    GameEvent.OnEvent("notice", L(World.HINT))
    if tapped then
        WorldUnits.wordsHeldUntil = WorldUnits.clock + VICTORY_SECONDS
    else
        World.tapped = nil
        LuaHelper.HideAllHighLight()
    end
end

local function SayNextVictory()
    if WorldUnits.victoryUntil or #WorldUnits.words == 0 then return end
    if WorldUnits.wordsHeldUntil and WorldUnits.clock < WorldUnits.wordsHeldUntil then return end
    local word = table.remove(WorldUnits.words, 1)
    LuaHelper.HideAllHighLight()
    LuaHelper.ShowHighLightByIdx(word.target)
    GameEvent.OnEvent("label", "")
    GameEvent.OnEvent("notice", L("胜利！狼群被击退"))
    WorldUnits.victoryUntil, WorldUnits.victoryAt = WorldUnits.clock + VICTORY_SECONDS, word.target
    Told(word.ids)
end

local function AddVictory(id, target)
    local ids = { id }
    if WorldUnits.victoryUntil and WorldUnits.victoryAt == target then return Told(ids) end
    for _, word in ipairs(WorldUnits.words) do
        if word.target == target then
            word.ids[#word.ids + 1] = id
            return
        end
    end
    table.insert(WorldUnits.words, { ids = ids, target = target })
    SayNextVictory()
end

local function EndFight(fight)
    local fought = {}
    for _, monster in ipairs(fight.foes or {}) do
        fought[monster] = true
        if not Runtime.IsNull(monster) then monster.sceneObject:Destroy() end
    end
    for _, unit in pairs(WorldUnits.placed) do
        if unit.monster and (fought[unit.monster] or Runtime.IsNull(unit.monster)) then LetGoOfPack(unit, true) end
    end
    -- And a pack that the scripts put down themselves.
    for cell, monster in pairs(WorldUnits.monsters) do
        if fought[monster] or Runtime.IsNull(monster) then
            WorldUnits.monsters[cell] = nil
            Vacate(cell, true)
        end
    end
    WorldUnits.won = (WorldUnits.won or 0) + 1
    AddVictory(fight.id, fight.target)
end

local function AddMarch(unit, nowMs)
    local left = (unit.startMs + unit.travelMs - nowMs) / 1000
    -- The player's own march, come back to after it reached its fight, stands there for the rest of the fight; any
    -- other that has arrived is already part of its fight.
    local fighting = left + unit.fightMs / 1000
    local joined = left <= 0 and unit.own and fighting > 0 and not WorldUnits.fought[unit.id]
    if nowMs < unit.startMs or (left <= 0 and not joined) then
        Unknown(unit.id)
        return
    end
    local from, to = LuaHelper.IdxToWorldPos(unit.cell), LuaHelper.IdxToWorldPos(unit.target)
    local colour = CAMPS[(unit.alliance - 1) % #CAMPS + 1]
    unit.objects = unit.objects or {}
    Place("march", unit.cell, function(object)
        local march = { id = unit.id, target = unit.target, from = from, to = to, fightMs = unit.fightMs, seconds = unit.travelMs / 1000,
                        own = unit.own == true, startMs = unit.startMs }
        if joined then
            -- The pack that it fights is the one that stands there first, which may come after the march.
            march.fightMs = math.floor(fighting * 1000)
        elseif march.own then
            march.foes = FoesAt(unit.target)
        end
        march.elapsed = math.min(march.seconds - left, march.seconds)
        march.control = object:GetComponent("MarchControl")
        local control = march.control
        control:ReInit(unit.id, "_" .. unit.alliance, colour[1], colour[2], colour[3], 1, 0, 0, 0, 0.1, 0.1, 0.1, 0.1, 0.12)
        -- The soldier kinds that the server names by number; a march that it names none of is its carriage alone.
        local kinds = {}
        for kind in ((unit.soldiers or "") .. "|"):gmatch("([^|]*)|") do
            if kind:match("^%d+$") and tonumber(kind) <= MAX_KIND then kinds[#kinds + 1] = kind end
        end
        local named = table.concat(kinds, "|") .. (#kinds > 0 and "|" or "") .. "5203"
        control:InitSoliders(named, named)
        for slot = 1, #kinds > 0 and 9 or 0 do control:ShowSolider(slot, tonumber(kinds[(slot - 1) % #kinds + 1]), 1) end
        control:ShowSolider(11, 5203, 1)
        control:ShowResource("world_march_resource")
        control:CreateSoliders()
        -- One with no time to travel has arrived.
        object.transform.position = Vector3.Lerp(from, to, march.seconds > 0 and march.elapsed / march.seconds or 1)
        if not joined then
            control:StartMarch(to, left, unit.startMs + unit.travelMs, function() end, nil)
            march.line = LuaHelper.DrawLine(unit.cell, unit.target, 1, 1, 1, 1, colour[1], colour[2], colour[3], 1, 2, false, true)
        end
        WorldUnits.marches[#WorldUnits.marches + 1] = march
    end, unit)
end

-- A view says what stands now: a unit that it names again as it was changes nothing, and one that it names with other
-- fields (another cell, alliance, route or time) takes the place of what stood for it.
local function SameUnit(a, b)
    for _, field in ipairs { "kind", "cell", "allianceId", "target", "startMs", "travelMs", "fightMs", "soldiers" } do
        if a[field] ~= b[field] then return false end
    end
    return (a.own == true) == (b.own == true)
end

local function TakeBackMarch(id)
    for n = #WorldUnits.marches, 1, -1 do
        local march = WorldUnits.marches[n]
        if march.id == id then
            table.remove(WorldUnits.marches, n)
            LuaHelper.DelLine(march.line)
            if not Runtime.IsNull(march.control) then march.control.sceneObject:Destroy() end
        end
    end
end

local function TakeBack(unit)
    if WorldUnits.placed[unit.id] == unit then return Forget(unit, true) end
    unit.gone = true
    Unknown(unit.id)
    TakeBackMarch(unit.id)
end

-- Of the player's own marches, those whose fight the server says is over and that this visit neither shows nor has
-- begun a fight for ended while the player was elsewhere: their word comes now, on the cell that was fought for. The
-- pack that they beat is gone from the server's view already. Those that the player has been told of are forgotten
-- a while after their end, so that a view that comes late and lists one again does not have it told again.
local FORGET_TOLD_MS = 60000
local function TellFightsEndedAway(nowMs)
    for id, own in pairs(WorldUnits.ownFights) do
        if nowMs >= own.endsMs then
            if own.told then
                if nowMs >= own.endsMs + FORGET_TOLD_MS then WorldUnits.ownFights[id] = nil end
            elseif not WorldUnits.known[id] and not WorldUnits.fought[id] then
                WorldUnits.fought[id] = true
                table.insert(WorldUnits.fights, { id = id, foes = {}, target = own.target, due = WorldUnits.clock })
            end
        end
    end
end

-- A cell outside the map is no place on it.
local function OnTheMap(cell)
    local size = LuaHelper.GetBigMapSize()
    return type(cell) == "number" and cell >= 0 and cell < size.x * size.y
end

local function IsMarch(unit)
    return unit.kind == MARCH or unit.kind == "MARCH"
end

local KINDS = { [CASTLE] = true, [MONSTER] = true, [REBELS] = true, [MARCH] = true, CASTLE = true, MONSTER = true,
                REBELS = true, MARCH = true }

-- Whether the map can show the unit: a unit of a kind that it does not know, a later server's, cannot, nor one named on
-- a cell outside the map (or on none), or a march to or from one.
local function Placeable(unit)
    if not KINDS[unit.kind] then
        print(string.format("The server names unit %s of a kind that the map does not know, %s; it is left out",
                            tostring(unit.id), tostring(unit.kind)))
        return false
    end
    if OnTheMap(unit.cell) and (not IsMarch(unit) or OnTheMap(unit.target)) then return true end
    print(string.format("The server names unit %s on cell %s, outside the map; it is left out", tostring(unit.id),
                        tostring(OnTheMap(unit.cell) and unit.target or unit.cell)))
    return false
end

-- The player's own march is kept until its fight's end is told.
local function KeepOwnFight(unit)
    if not (unit.own and IsMarch(unit)) then return end
    -- A server that began again may give an id once more, to a march of its own.
    local ends, own = unit.startMs + unit.travelMs + unit.fightMs, WorldUnits.ownFights[unit.id]
    if not own or own.endsMs ~= ends then
        WorldUnits.ownFights[unit.id] = { target = unit.target, endsMs = ends, sentMs = unit.startMs }
        SaveOwnFights()
    end
end

local function Take(unit, nowMs)
    local march, last = IsMarch(unit), WorldUnits.told[unit.id]
    -- Views may come out of order: one older than the view that last named the unit says what stood before.
    if WorldUnits.known[unit.id] and last and last.viewMs and nowMs < last.viewMs then return end
    unit.viewMs = nowMs
    if not Placeable(unit) then
        -- What stood for it goes.
        if WorldUnits.known[unit.id] and last then TakeBack(last) end
        return
    end
    KeepOwnFight(unit)
    -- A view older than one that the map has acted on may list a march as still on its way whose fight has begun.
    local fought = WorldUnits.fought[unit.id]
    if march and (fought == true or fought == unit.startMs) then return end
    if WorldUnits.known[unit.id] and last and not SameUnit(last, unit) then TakeBack(last) end
    if WorldUnits.known[unit.id] and last then last.viewMs = math.max(last.viewMs or nowMs, nowMs) end
    if not WorldUnits.known[unit.id] then
        local kind = unit.kind
        local stands = kind == CASTLE or kind == "CASTLE" or kind == MONSTER or kind == "MONSTER" or kind == REBELS or
                       kind == "REBELS"
        -- A view that comes once the camera has settled far from where it asked would place what the camera left.
        local at = stands and GridOf(unit.cell)
        if at and WorldUnits.settledAt and Far(at, WorldUnits.settledAt) then return end
        WorldUnits.known[unit.id], WorldUnits.told[unit.id] = true, unit
        if stands then
            unit.objects, unit.at = {}, at
            WorldUnits.placed[unit.id] = unit
        end
        if unit.kind == CASTLE or unit.kind == "CASTLE" then AddCastle(unit)
        elseif unit.kind == MONSTER or unit.kind == "MONSTER" then AddMonster(unit)
        elseif unit.kind == REBELS or unit.kind == "REBELS" then AddRebels(unit)
        elseif march then AddMarch(unit, nowMs)
        end
    end
end

-- A view that comes while the map is not up, as the answer to a march sent just before the player left it, shows
-- nothing; the player's own marches that it names are kept all the same, to be told of on the return.
local function OnView(body, shown)
    Schema()
    local view, problem = pb.decode("sample.WorldView", body)
    -- Cut short on its way, or no view at all.
    if not view then
        print("A view of the world that does not decode is left out: " .. tostring(problem))
        return
    end
    view.nowMs = Plain(view.nowMs)
    LoadOwnFights()
    local since = view.sinceMs and Plain(view.sinceMs)
    ForgetOwnFightsBefore(since)
    -- Views follow one another within one world: the first of a server that began again follows none.
    if since ~= WorldUnits.since then
        WorldUnits.since = since
        for _, unit in pairs(WorldUnits.told) do unit.viewMs = nil end
    end
    for _, unit in ipairs(view.units or {}) do
        unit.id, unit.allianceId, unit.alliance = Id(unit.id), Id(unit.alliance), Plain(unit.alliance)
        unit.startMs = Plain(unit.startMs)
        if shown then
            Take(unit, view.nowMs)
        elseif OnTheMap(unit.cell) and OnTheMap(unit.target) then
            KeepOwnFight(unit)
        end
    end
    if shown then TellFightsEndedAway(view.nowMs) end
end

Network.On(VIEW, function(body)
    local scene = LuaHelper.GetOuterCityMgr()
    if not WorldUnits.quiet then OnView(body, scene and scene.outerCityMap) end
end)

local function AskForView(cell)
    if WorldUnits.quiet then return end
    Schema()
    LuaHelper.SendByteMessage(VIEW_REQUEST, pb.encode("sample.WorldViewRequest", { cell = cell }))
end

-- The camera has settled on a cell: ask what stands round it.
GameEvent.On(Event.WORLD_VISION_REQUEST, function(cell)
    if type(cell) == "number" then ForgetFarFrom(cell) end
    AskForView(cell)
end)

-- A view asked for while the connection was being made again went nowhere, and the map asks for a cell only once: once
-- the connection is back, ask for the one in view again. Before its first jump has ended the map has asked for none,
-- and that jump's end asks.
GameEvent.On(Event.ON_GAME_RECONNECT, function()
    local scene = LuaHelper.GetOuterCityMgr()
    if scene and scene.outerCityMap and scene:CheckCameraMoveOver() then AskForView(scene:GetCurTileId()) end
end)

-- Cells streamed in: the scenery under a castle gives way again, and the borders of the territories are drawn again.
GameEvent.On(Event.WORLD_TILE_ADD_DELETE, function(added)
    for _, cell in ipairs(added or {}) do
        if WorldUnits.occupied[cell] then LuaHelper.OnCommingServerDataDeleteNatures(cell) end
    end
    for _, cells in pairs(WorldUnits.territories) do LuaHelper.checkGridListInDraw(cells) end
end)

GameEvent.On("tick", function()
    if not LuaHelper.GetOuterCityMgr() or not LuaHelper.GetOuterCityMgr().outerCityMap then return end
    local step = Runtime.Time.deltaTime
    WorldUnits.clock = WorldUnits.clock + step
    for n = #WorldUnits.marches, 1, -1 do
        local march = WorldUnits.marches[n]
        march.elapsed = march.elapsed + step
        if march.elapsed >= march.seconds then
            table.remove(WorldUnits.marches, n)
            EndMarch(march)
        elseif not Runtime.IsNull(march.control) then
            march.control.transform.position = Vector3.Lerp(march.from, march.to, march.elapsed / march.seconds)
        end
    end
    for n = #WorldUnits.fights, 1, -1 do
        local fight = WorldUnits.fights[n]
        if not fight.foes then
            local foes = FoesAt(fight.target)
            if #foes > 0 then fight.foes = foes end
        end
        if WorldUnits.clock >= fight.due then
            EndFight(table.remove(WorldUnits.fights, n))
        end
    end
    if WorldUnits.victoryUntil and WorldUnits.clock >= WorldUnits.victoryUntil then EndVictory(false) end
    SayNextVictory()
    for _, entry in ipairs(WorldUnits.camps) do
        if WorldUnits.clock >= entry.due and not Runtime.IsNull(entry.camp) then
            entry.due = WorldUnits.clock + REBEL_ATTACK_EVERY
            entry.camp:ChangeState(GameFramework.RebelsBehaviorState.Attack, -1)
        end
    end
end)

-- The client's own stress test hands out made-up marches, and takes them back. Its word of a march may come again, and
-- before the march's object has: each is kept by its id from its word on, so that it stands once, on the route of its
-- last word, and goes when it is taken back even while it is still to come.
local PRESS_MARCHING, PRESS_REMOVED = 1, 6
WorldUnits.pressed = {}

local function TakeBackPressed(id)
    local unit = WorldUnits.pressed[id]
    WorldUnits.pressed[id] = nil
    Unknown(id)
    if unit then unit.gone = true end
    TakeBackMarch(id)
end

local function SameRoute(a, b)
    return a.cell == b.cell and a.target == b.target and a.alliance == b.alliance and a.travelMs == b.travelMs
end

GameEvent.On(Event.WORLD_MARCH_SERVER_DATA_COMING, function(record)
    local id = 8000000 + Plain(record.ID)
    if record.State == PRESS_MARCHING then
        local unit = { id = id, cell = record.Source, target = record.Target, alliance = Plain(record.allianceId),
                       startMs = 0, travelMs = math.max(Plain(record.EndTime) - Plain(record.StartTime), 1000),
                       fightMs = 3000, soldiers = "5201|5202" }
        -- The same word again, for a march still to come or under way, changes nothing; another replaces it.
        local last = WorldUnits.pressed[id]
        if last and WorldUnits.known[id] and SameRoute(last, unit) then return end
        TakeBackPressed(id)
        WorldUnits.pressed[id], WorldUnits.known[id] = unit, true
        AddMarch(unit, 1)
    elseif record.State == PRESS_REMOVED then
        TakeBackPressed(id)
    end
end)

-- A tap on the ground, or on anything that stands on it, is the player moving on from the fight's end.
GameEvent.On(Event.CHAT_VIEW_CLOSE, function() EndVictory(true) end)
GameEvent.On(Event.ON_WORLD_SCENE_TAP, function() EndVictory(true) end)

-- A tap on a monster sends the player's own march from the castle to fight it: the server sends it out, and once
-- the fight is won says what stands there now. A quiet map sends it out itself.
local ownMarches = 0
GameEvent.On(Event.ON_WORLD_SCENE_TAP, function(tapped)
    if Runtime.IsNull(tapped) or not tapped:GetComponent("MonsterControl") then return end
    local target = GameFramework.WorldTool.WorldPosToIdx(tapped.transform.position)
    if not WorldUnits.quiet then
        Schema()
        LuaHelper.SendByteMessage(MARCH_ORDER, pb.encode("sample.MarchOrder", { target = target }))
        return
    end
    ownMarches = ownMarches + 1
    local unit = { id = 9000000 + ownMarches, cell = LuaHelper.GetMyCastleIdx(), target = target,
                   alliance = WorldUnits.PlayersAlliance(), startMs = 0, travelMs = 8000, fightMs = 6000,
                   soldiers = "5201|5202", own = true }
    WorldUnits.known[unit.id] = true
    AddMarch(unit, 1)
end)

-- A castle's badge stands high over the land and looks like a piece of the HUD: where the map is panned so that the
-- player's card or the gear would cut it off, or zoomed in so near that the top of the screen would, as it does over
-- the player's castle at the nearest zoom, it is not drawn until it comes out from under them. Its middle stands this
-- far over its object, and it reaches this far round its middle, in units of the land.
local BADGE_MIDDLE, BADGE_REACH = 0.65, 0.65
GameEvent.On("tick", function()
    if not (Scenes.current and Scenes.current.name == "world") then
        return
    end
    for _, model in ipairs(WorldUnits.badgeModels) do
        if not Runtime.IsNull(model) then
            local at = model.transform.parent.position
            local point, scale = World.ScreenPoint(Vector3.New(at.x, at.y + BADGE_MIDDLE, at.z))
            local top = Hud.Between()
            local shown = not (point and (Hud.Covers(point, BADGE_REACH * scale)
                or top and point.y - BADGE_REACH * scale < top))
            if model.activeSelf ~= shown then
                model:SetActive(shown)
            end
        end
    end
end)

-- Leaving the map takes every unit with it. Other scenes are left too, the city or a show laid over the map among them,
-- which leave the map's units where they are.
local WORLD_SCENE = 2
GameEvent.On(Event.SCENE_LEAVE, function(type)
    if type ~= WORLD_SCENE then return end
    for _, badge in ipairs(WorldUnits.badges) do badge:Dispose() end
    WorldUnits.badges, WorldUnits.badgeModels = {}, {}
    WorldUnits.known, WorldUnits.marches, WorldUnits.camps, WorldUnits.monsters, WorldUnits.territories = {}, {}, {}, {}, {}
    WorldUnits.told = {}
    WorldUnits.fights, WorldUnits.fought = {}, {}
    WorldUnits.occupied, WorldUnits.placed, WorldUnits.pressed, WorldUnits.settledAt = {}, {}, {}, nil
    WorldUnits.victoryUntil, WorldUnits.words, WorldUnits.wordsHeldUntil = nil, {}, nil
end)
