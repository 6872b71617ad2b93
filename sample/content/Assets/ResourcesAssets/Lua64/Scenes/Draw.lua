-- The ten-fold draw. The client plays the set's timeline; the rules hear early, before its end, that the prizes may show.

Draw = { due = false, skipped = nil, names = nil, won = {} }

local EARLY = 1
local SET = "zebgl_lucky_scene"
-- What a draw may give: the name of its model in each of the set's places, as generators/shows.py makes them, its
-- word, and how far under its middle its name stands. Each of the first nine places gives any common prize; the tenth
-- gives the rare one, the crown, which is larger.
local COMMON = { { "sapphire", "蓝宝石", 0.25 }, { "coins", "金币", 0.25 }, { "scroll", "古卷", 0.25 },
                 { "emerald", "祖母绿", 0.25 }, { "crimson_shield", "赤盾", 0.25 }, { "amethyst", "紫水晶", 0.25 },
                 { "azure_shield", "蓝盾", 0.25 } }
local RARE = { "crown", "边境王冠", 0.2 }
local PLACES = 10
-- The shot that frames the prizes once they are out, and its field of view in degrees.
local PRIZES_SHOT, SHOT_FIELD_OF_VIEW = "Prizes", 40
local NAME_COLOUR, NAME_BACK, NAME_PADDING = Color.New(0.96, 0.92, 0.82, 1), Color.New(0.08, 0.1, 0.16, 0.8), Vector2.New(10, 3)
-- The names' size where the picture is as wide as the design, and the least they keep where it is narrower, as in the
-- band of a tall screen: the interface's own small print. The prizes stand closer together there: a name goes on one
-- line between its neighbours' as long as it fits, with less room round its words if need be, and on two lines
-- only where it does not.
local NAME_SIZE, NAME_LEAST, DESIGN_WIDTH = 17, 15, 1334
-- Pixels between two names side by side, and the least room beside a name's words on its plate.
local NAME_GAP, NAME_LEAST_PADDING = 4, 3

local function NameOf(prize, size)
    local plate, field, back = Gui.Component.New(), Gui.TextField.New(), Gui.Graph.New()
    local format = field.format
    format.size, format.color = size, NAME_COLOUR
    format.align = Gui.HorizontalAlign.Center
    field.format, field.text = format, L(prize)
    plate:AddChild(back)
    plate:AddChild(field)
    plate.name, plate.touchable, plate.visible = "name", false, false
    return plate
end

--- Gives a name its room: on one line where its words fit in `room` with the least padding, else on two lines.
local function Fit(plate, room)
    local back, field = plate:GetChildAt(0), plate:GetChildAt(1)
    local grow = field.format.size / NAME_SIZE
    local least = NAME_LEAST_PADDING * grow
    if field.textSize.x + 2 * least > room then
        field.singleLine, field.autoSize = false, Gui.AutoSizeType.Height
        field.width = room - 2 * least
    end
    local text = field.textSize
    local across = math.max(least, math.min(NAME_PADDING.x * grow, (room - text.x) / 2))
    local padding = Vector2.New(across, NAME_PADDING.y * grow)
    back.size = Vector2.New(text.x + 2 * padding.x, field.height + 2 * padding.y)
    back:DrawRect(NAME_BACK, back.size.y / 2)
    back:SetPosition(-back.size.x / 2, 0)
    field:SetPosition(-field.width / 2, padding.y)
end

--- Where a point of the set stands in the prizes' shot, in pixels of a picture of `size`.
local function Seen(shot, at, size)
    local reach = math.tan(math.rad(SHOT_FIELD_OF_VIEW / 2))
    local seen = shot:InverseTransformPoint(at)
    local x, y = seen.x / (seen.z * reach * size.x / size.y), seen.y / (seen.z * reach)
    return Vector2.New((x + 1) / 2 * size.x, (1 - y) / 2 * size.y)
end

--- Lays the names out in the rows in which the prizes rest, each under its prize. Where the top row's names do not fit
--- side by side, every second one stands over its prize instead, where nothing else is, so that each has the room of
--- two; the lower row's have the row above them over their heads, and only their own row's room.
local function Layout(set, shot, size)
    local rows = {}
    for n = 1, #Draw.won do
        local at = set.transform:Find("Won/prize" .. (n - 1)).position
        local row
        for _, other in ipairs(rows) do
            if math.abs(other.z - at.z) < 0.1 then row = other end
        end
        if not row then
            row = { z = at.z, y = at.y }
            table.insert(rows, row)
        end
        row.y = math.max(row.y, at.y)
        table.insert(row, { n = n, x = Seen(shot, at, size).x, plate = Draw.names:GetChildAt(n - 1) })
    end
    table.sort(rows, function(a, b) return a.y > b.y end)
    for r, row in ipairs(rows) do
        table.sort(row, function(a, b) return a.x < b.x end)
        local crowded = false
        for k = 2, #row do
            local left, right = row[k - 1].plate:GetChildAt(1).textSize.x, row[k].plate:GetChildAt(1).textSize.x
            crowded = crowded or (left + right) / 2 + NAME_GAP > row[k].x - row[k - 1].x
        end
        local step = r == 1 and crowded and 2 or 1
        for k, place in ipairs(row) do
            place.over = step == 2 and k % 2 == 0
            local room = math.huge
            for _, other in pairs { row[k - step] or place, row[k + step] or place } do
                if other ~= place then
                    room = math.min(room, math.abs(other.x - place.x) - NAME_GAP)
                end
            end
            Fit(place.plate, room)
            Draw.over[place.n] = place.over
        end
    end
end

--- Names each prize under it, or over it, once every prize is out of the chest, on a layer under the interface.
local function ShowNames()
    local corner, size = Scenes.Picture(Gui.Root.Instance.size)
    local set = Engine.SceneObject.Find(SET)
    local shot = set and set.transform:Find(PRIZES_SHOT)
    if not shot then
        return
    end
    local function Out(n)
        local prize = set.transform:Find("Won/prize" .. (n - 1))
        return prize and prize.localScale.x > 0.99
    end
    if not Draw.names then
        for n = 1, #Draw.won do
            if not Out(n) then
                return
            end
        end
        local layer = Gui.Component.New()
        layer.name, layer.touchable = "prize names", false
        local nameSize = math.max(NAME_LEAST, math.floor(NAME_SIZE * math.min(1, size.x / DESIGN_WIDTH) + 0.5))
        for _, prize in ipairs(Draw.won) do
            layer:AddChild(NameOf(prize[2], nameSize))
        end
        Gui.Root.Instance:AddChildAt(layer, 0)
        Draw.names, Draw.over = layer, {}
        Layout(set, shot, size)
    end
    for n = 1, #Draw.won do
        local at, name = set.transform:Find("Won/prize" .. (n - 1)).position, Draw.names:GetChildAt(n - 1)
        local over, below = Draw.over[n], Draw.won[n][3]
        local seen = Seen(shot, Vector3.New(at.x, at.y + (over and below or -below), at.z), size)
        name:SetPosition(corner.x + seen.x, corner.y + seen.y - (over and name:GetChildAt(0).height or 0))
        name.visible = true
    end
end

local function HideNames()
    if Draw.names then
        Draw.names:Dispose()
        Draw.names = nil
    end
end

GameEvent.On("tick", function()
    if Draw.due then
        ShowNames()
    end
end)
GameEvent.On(Event.CLOSE_LUA_UI, HideNames)

-- The draws' own sequence of numbers, so that what a draw gives depends on the run's seed and on which draw of the game
-- it is, and on nothing else that asked for a random number before it. It starts from the game's first random number.
local luck = math.random(2147483646)

--- A whole number from 1 to `count`, the next of the draws' sequence.
local function NextLuck(count)
    luck = luck * 16807 % 2147483647
    return math.floor(luck / 2147483647 * count) + 1
end

--- Chooses what this draw gives, and shows in each of the set's places only the model of its prize.
local function Choose()
    local set = Engine.SceneObject.Find(SET)
    Draw.won = {}
    for n = 1, PLACES do
        local prize = n < PLACES and COMMON[NextLuck(#COMMON)] or RARE
        Draw.won[n] = prize
        local place = set and set.transform:Find("Won/prize" .. (n - 1))
        for _, look in ipairs(place and place:Children() or {}) do
            look.sceneObject:SetActive(look.name == prize[1])
        end
    end
end

function Draw.Play()
    Draw.due, Draw.skipped = false, nil
    HideNames()
    Choose()
    LuaHelper.TheTenLuckCameraActive(true)
    LuaHelper.TheTenLuckPlayTimeLine(function(skipped)
        Draw.due, Draw.skipped = true, skipped
        GameEvent.OnEvent("notice", L("十件奖励到手！点击再抽一次"))
    end, EARLY)
end

function Draw.Skip()
    LuaHelper.TheTenLuckSkipTimeLine(true)
end

--- The player's tap: the first plays the draw, one while it plays skips to the prizes, and one after draws again.
function Draw.Tap()
    if not Draw.started then
        Draw.started = true
        GameEvent.OnEvent("notice", "")
        Draw.Play()
    elseif not Draw.due then
        Draw.Skip()
    else
        GameEvent.OnEvent("notice", "")
        LuaHelper.TheTenLuckBackToOriCamera()
        Draw.Play()
    end
end

-- The player starts the draw once the set stands; the scene has nothing to play before that.
Scenes.Add {
    name = "draw", title = "抽奖", type = 8,
    Enter = function()
        Draw.started = false
        GameEvent.OnEvent("notice", L("点击开箱"))
        GameEvent.OnEvent("stage", Draw.Tap)
    end,
    Leave = function()
        Draw.due = false
        HideNames()
        GameEvent.OnEvent("notice", "")
        GameEvent.OnEvent("stage", nil)
    end,
}
