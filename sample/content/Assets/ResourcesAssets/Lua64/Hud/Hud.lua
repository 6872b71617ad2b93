-- What lies over every scene: who the player is, the ways to the other places, and the settings.

local Season = require "Season.Season"
local Settings = require "Hud.Settings"

local view

-- What the scenes may ask of the HUD.
Hud = {}

-- The bar's button of each place, lit while the player is there: the lord and the camp belong to the place that
-- opened them.
local placeButtons = {}

local function MarkPlace()
    local place = Displays.Place()
    for scene, button in pairs(placeButtons) do
        button.selected = scene == place
    end
end

local function ShowPlaces()
    local places = view:GetChild("places")
    placeButtons = {}
    places.itemRenderer = function(index, button)
        local scene = Scenes.all[index + 1]
        placeButtons[scene] = button
        button.selected = scene == Displays.Place()
        button.title = L(scene.title)
        button.onClick:Set(function()
            Displays.CloseAll()
            -- The hero's own button, under a display that lay over the stage, brings the hero back.
            if scene == Scenes.current and scene.name == "hero" then
                return Hero.Stand()
            end
            Scenes.Go(scene.name)
        end)
    end
    places.itemCount = #Scenes.all
end

-- In the HUD's own units: the room kept at the screen's sides and between the bar's buttons, the widest that the notice
-- band and a bar's button grow, and the notice's inset in its band.
local EDGE, GAP, BAND_WIDTH, PLACE_WIDTH, NOTICE_INSET = 16, 8, 630, 128, Vector2.New(12, 4)

--- Lays the HUD out for the screen's shape. The notice stands in the top bar between the player's card and the gear
--- where there is room for it, as on a wide screen, and under the card on a narrow one; the bar's buttons shrink to
--- fit the screen's width, all in one row.
local function Lay()
    local card, gear = view:GetChild("card"), view:GetChild("settings")
    local band, notice = view:GetChild("noticeBand"), view:GetChild("notice")
    local inBar = gear.x - (card.x + card.width) - 2 * GAP >= BAND_WIDTH
    local width = math.min(BAND_WIDTH, view.width - 2 * EDGE)
    local top = inBar and gear.y + NOTICE_INSET.y or card.y + card.height + GAP
    band:SetSize(width, band.height)
    band:SetPosition(math.floor((view.width - width) / 2), top)
    notice:SetSize(width - 2 * NOTICE_INSET.x, notice.height)
    notice:SetPosition(band.x + NOTICE_INSET.x, top + NOTICE_INSET.y)
    local places = view:GetChild("places")
    local count = places.childCount
    local room = math.floor((view.width - 2 * EDGE - (count - 1) * GAP) / math.max(count, 1))
    local each = math.min(PLACE_WIDTH, room)
    for n = 0, count - 1 do
        local button = places:GetChildAt(n)
        button:SetSize(each, button.height)
    end
    -- The strip under the row of buttons holds a tap between two of them, as it does on them: it goes to neither the
    -- scene nor the map under the bar. Beside the row the scene takes taps as anywhere else.
    local bar, span = view:GetChild("bar"), math.max(count * each + (count - 1) * GAP, 0)
    bar:SetSize(span, bar.height)
    bar.x = math.max(view.width - span, 0) / 2
end

local function Open()
    view = Gui.Package.CreateObject("Hud", "Hud")
    view.name = "Hud"
    Gui.Root.Instance:AddChildAt(view, 0)
    view:MakeFullScreen()
    view:AddRelation(Gui.Root.Instance, Gui.RelationType.Size)
    view:GetChild("player").text = LuaHelper.DataMgr().m_playerData.Name
    view:GetChild("season").text = L(Season.title or Season.name)
    view:GetChild("settings").onClick:Add(Settings.Open)
    -- The player's card shows the lord, and takes it away again.
    view:GetChild("card").onClick:Add(function()
        if Displays.lord then
            Displays.Back()
        else
            Displays.Show("lord")
        end
    end)
    ShowPlaces()
    Lay()
    view.onSizeChanged:Add(Lay)
end

GameEvent.On("displays", function()
    if view then
        MarkPlace()
    end
end)

for _, id in ipairs { Event.SCENE_ENTER, Event.SCENE_SHOW } do
    GameEvent.On(id, function()
        if not view then
            Open()
        end
        MarkPlace()
    end)
end

--- Whether the player's card or the gear would cover any of a circle on the stage, given in the stage's units (a
--- touch's).
function Hud.Covers(point, radius)
    if not view then
        return false
    end
    local stage = Gui.Stage.Instance.size
    local x, y, r = point.x / stage.x * view.width, point.y / stage.y * view.height, radius / stage.y * view.height
    for _, name in ipairs { "card", "settings" } do
        local piece = view:GetChild(name)
        local nearX = math.max(piece.x, math.min(x, piece.x + piece.width))
        local nearY = math.max(piece.y, math.min(y, piece.y + piece.height))
        if (x - nearX) ^ 2 + (y - nearY) ^ 2 < r * r then
            return true
        end
    end
    return false
end

-- The top and the bottom of what the scene's camera draws, in the stage's units: on a screen taller than the design
-- the scene is a band across its middle, and a word about it stands on that band, not on the black above or below.
local function Picture()
    local at, size = Scenes.Picture(Gui.Stage.Instance.size)
    return at.y, at.y + size.y
end

--- The top of the HUD and the top of its bottom row of buttons, in the stage's units, or nil before it opens: what a
--- word about the scene stands between, and within the scene's band. On a screen taller than the interface the HUD is
--- a band across its middle, with bars above and below it. Given the span of the screen's width that the word takes,
--- from `left` to `right`, the top is below the player's card or the gear where either stands over that span.
function Hud.Between(left, right)
    if not view then
        return nil
    end
    local pictureTop, pictureBottom = Picture()
    local top = math.max(view:LocalToGlobal(Vector2.New(0, 0)).y, pictureTop)
    if left and right then
        for _, name in ipairs { "card", "settings" } do
            local piece = view:GetChild(name)
            local from = piece:LocalToGlobal(Vector2.New(0, 0))
            local to = piece:LocalToGlobal(Vector2.New(piece.width, piece.height))
            if from.x < right and to.x > left then
                top = math.max(top, to.y)
            end
        end
    end
    local places = view:GetChild("places")
    return top, math.min(places:LocalToGlobal(Vector2.New(0, 0)).y, pictureBottom)
end

-- A scene that plays on a tap anywhere but the HUD hands its function; nil takes the stage away again.
GameEvent.On("stage", function(onTap)
    if view then
        local stage = view:GetChild("stage")
        stage.visible = onTap ~= nil
        stage.onClick:Set(onTap or function() end)
    end
end)

-- A word about a place on the screen, standing just above a point of the stage, or just below it where the top bar
-- or the top of the scene's band would cut it off, and a little inside the screen's sides, so that its outline reads
-- whole too; empty text takes it away. The top bar is the notice's band, and the player's card or the gear where the
-- word's span reaches under them: below the point, the word still stands clear of them, as the band covers it and it
-- would cover the card.
local LABEL_RISE, LABEL_DROP, LABEL_EDGE = 56, 24, 8
GameEvent.On("label", function(text, point)
    if not view then
        return
    end
    local label = view:GetChild("label")
    label.text = text or ""
    if point then
        -- The stage's point, in the HUD's own units.
        local stage = Gui.Stage.Instance.size
        local x, y = point.x / stage.x * view.width, point.y / stage.y * view.height
        local band = view:GetChild("noticeBand")
        local width = math.min(label.textSize.x, label.width)
        local left = math.max(LABEL_EDGE, math.min(x - width / 2, view.width - LABEL_EDGE - width))
        local top = math.max(band.y + band.height, Picture() / stage.y * view.height)
        for _, name in ipairs { "card", "settings" } do
            local piece = view:GetChild(name)
            if piece.x < left + width and piece.x + piece.width > left then
                top = math.max(top, piece.y + piece.height)
            end
        end
        local rise = y - LABEL_RISE
        label:SetPosition(left - (label.width - width) / 2, rise >= top and rise or math.max(y + LABEL_DROP, top))
    end
end)

-- The notice line stands in the top bar, between the player's card and the gear, above what any scene frames.
GameEvent.On("notice", function(text)
    if view then
        view:GetChild("notice").text = text or ""
        view:GetChild("noticeBand").visible = (text or "") ~= ""
    end
end)

-- The back key takes back the last thing the player opened: the settings' question, the settings, the lord on show,
-- as their Cancel, their cross and the player's card do. Elsewhere it does nothing.
GameEvent.On(Event.ON_CLICK_BTN_ESCAPE, function()
    if not Settings.Back() and Displays.lord then
        Displays.Back()
    end
end)

-- Return answers the settings' question as its OK does, the one lit.
GameEvent.On(Event.CHAT_BOTTOM_RETURN_KEY_PRESS, function()
    Settings.Accept()
end)

GameEvent.On(Event.CLOSE_LUA_UI, function()
    Settings.Close()
    if view then
        view:Dispose()
        view, placeButtons = nil, {}
    end
end)
