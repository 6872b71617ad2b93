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
-- band of a tall screen: the interface's own small print. The prizes stand closer together there, so a name wider
-- than its share of the picture's width goes on two lines.
local NAME_SIZE, NAME_LEAST, NAME_ROOM, DESIGN_WIDTH = 17, 15, 0.12, 1334

local function NameOf(prize, scale, room)
    local plate, field, back = Gui.Component.New(), Gui.TextField.New(), Gui.Graph.New()
    local format = field.format
    format.size, format.color = math.max(NAME_LEAST, math.floor(NAME_SIZE * scale + 0.5)), NAME_COLOUR
    format.align = Gui.HorizontalAlign.Center
    field.format, field.text = format, L(prize)
    if field.width > room then
        field.singleLine, field.autoSize = false, Gui.AutoSizeType.Height
        field.width = room
    end
    local grow = format.size / NAME_SIZE
    local padding = Vector2.New(NAME_PADDING.x * grow, NAME_PADDING.y * grow)
    local text = field.textSize
    back.size = Vector2.New(text.x + 2 * padding.x, field.height + 2 * padding.y)
    back:DrawRect(NAME_BACK, back.size.y / 2)
    back:SetPosition(-back.size.x / 2, 0)
    field:SetPosition(-field.width / 2, padding.y)
    plate:AddChild(back)
    plate:AddChild(field)
    plate.name, plate.touchable, plate.visible = "name", false, false
    return plate
end

--- Names each prize under it once it is out of the chest, on a layer under the interface.
local function ShowNames()
    local corner, size = Scenes.Picture(Gui.Root.Instance.size)
    if not Draw.names then
        local layer = Gui.Component.New()
        layer.name, layer.touchable = "prize names", false
        local scale = math.min(1, size.x / DESIGN_WIDTH)
        for _, prize in ipairs(Draw.won) do
            layer:AddChild(NameOf(prize[2], scale, size.x * NAME_ROOM))
        end
        Gui.Root.Instance:AddChildAt(layer, 0)
        Draw.names = layer
    end
    local set = Engine.SceneObject.Find(SET)
    local shot = set and set.transform:Find(PRIZES_SHOT)
    if not shot then
        return
    end
    local reach = math.tan(math.rad(SHOT_FIELD_OF_VIEW / 2))
    for n = 1, #Draw.won do
        local prize, name = set.transform:Find("Won/prize" .. (n - 1)), Draw.names:GetChildAt(n - 1)
        local out = prize and prize.localScale.x > 0.99
        if out then
            local at = prize.position
            local seen = shot:InverseTransformPoint(Vector3.New(at.x, at.y - Draw.won[n][3], at.z))
            local x, y = seen.x / (seen.z * reach * size.x / size.y), seen.y / (seen.z * reach)
            name:SetPosition(corner.x + (x + 1) / 2 * size.x, corner.y + (1 - y) / 2 * size.y)
        end
        name.visible = out == true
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
