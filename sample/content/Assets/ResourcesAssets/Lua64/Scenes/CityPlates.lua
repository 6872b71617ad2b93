-- Name plates that follow the city's buildings: the name on a pill, and under it, when given, what a tap there does.

local Plates = {}

local NAME = 1
-- The name's pill is at least this large, and wider for a longer name.
local SIZE = Vector2.New(110, 34)
local NAME_PADDING = 12
local NAME_COLOUR, NAME_BACK = Color.New(0.96, 0.92, 0.82, 1), Color.New(0.14, 0.2, 0.31, 0.9)
-- The hint reads on the keep's white walls as on the woods: light on a darker band, a little apart from the name.
local HINT_COLOUR, HINT_BACK = Color.New(1, 0.9, 0.62, 1), Color.New(0.08, 0.1, 0.16, 0.8)
local HINT_GAP, HINT_PADDING = 4, Vector2.New(14, 4)
-- How near to the edge of the screen a name or a hint may come.
local EDGE = 8
-- The widest that a name and a hint are drawn: a longer one is made smaller to fit on its line, so that a long
-- translation stays on its pill and band, and a hint can still slide wholly onto the screen.
local WIDEST_NAME, WIDEST_HINT = 300, 540

--- The client looks for the layer and its mount by these names.
local function Mount()
    local root = Gui.Root.Instance
    if not root:GetChild("UI_HUD") then
        local layer, mount = Gui.Component.New(), Gui.Component.New()
        layer.name, mount.name, layer.touchable = "UI_HUD", "mount", false
        layer:AddChild(mount)
        root:AddChildAt(layer, 0)
    end
    return root:GetChild("UI_HUD"):GetChild("mount")
end

local function Text(text, size, color, widest)
    local field = Gui.TextField.New()
    local format = field.format
    format.size, format.color, format.align = size, color, Gui.HorizontalAlign.Center
    field.format, field.text = format, text
    if field.width > widest then
        local height = field.height
        field.singleLine, field.autoSize = true, Gui.AutoSizeType.Shrink
        field.size = Vector2.New(widest, height)
    end
    return field
end

--- A name stands on one line of its pill: the line ends that a table's text may hold are read as spaces.
local function OneLine(text)
    return (text:gsub("\r\n", " "):gsub("[\n\v\f\r]", " "):gsub("\194\133", " "):gsub("\226\128[\168\169]", " "))
end

local function Back(size, color)
    local back = Gui.Graph.New()
    back.size = size
    back:DrawRect(color, size.y / 2)
    back:SetPosition(-size.x / 2, 0)
    return back
end

--- A plate at the anchor; `hint` is the line under the name, or nil for none.
function Plates.Show(anchor, title, hint)
    local label = Text(OneLine(title), 22, NAME_COLOUR, WIDEST_NAME)
    local width = math.max(SIZE.x, label.width + 2 * NAME_PADDING)
    local plate, back = Gui.Component.New(), Back(Vector2.New(width, SIZE.y), NAME_BACK)
    back.name, label.name = "back", "name"
    back.y = -SIZE.y / 2
    label:SetPosition(-label.width / 2, -label.height / 2)
    plate:AddChild(back)
    plate:AddChild(label)
    if hint and hint ~= "" then
        local line = Text(hint, 19, HINT_COLOUR, WIDEST_HINT)
        local band = Back(Vector2.New(line.width + 2 * HINT_PADDING.x, line.height + 2 * HINT_PADDING.y), HINT_BACK)
        band.name, line.name = "hint back", "hint"
        band.y = SIZE.y / 2 + HINT_GAP
        line:SetPosition(-line.width / 2, band.y + HINT_PADDING.y)
        plate:AddChild(band)
        plate:AddChild(line)
    end
    Mount():AddChild(plate)
    -- A building with no place for its plate gets none, rather than one at the screen's corner.
    local placed, problem = pcall(LuaHelper.AddMainCityHud, anchor, plate, NAME)
    if not placed then
        plate:Dispose()
        error(problem, 0)
    end
    return plate
end

-- Slides a pill or band and its text sideways, no farther than it must, so that they read whole on the screen.
local function Slide(back, text)
    local home = -back.width / 2
    local left = back:LocalToGlobal(Vector2.New(0, 0)).x
    local scale = (back:LocalToGlobal(Vector2.New(back.width, 0)).x - left) / back.width
    if scale <= 0 then
        return
    end
    left = left - (back.x - home) * scale
    -- Global places are the stage's.
    local right, screen = left + back.width * scale, Gui.Stage.Instance.size.x
    local slide = 0
    if right > screen - EDGE then
        slide = (screen - EDGE - right) / scale
    elseif left < EDGE then
        slide = (EDGE - left) / scale
    end
    if back.x ~= home + slide then
        back.x, text.x = home + slide, -text.width / 2 + slide
    end
end

-- The span of the screen's width that a pill or band takes, in the stage's units.
local function Across(back)
    return back:LocalToGlobal(Vector2.New(0, 0)).x, back:LocalToGlobal(Vector2.New(back.width, 0)).x
end

-- Lifts or lowers the whole plate, no farther than it must, so that it stands above the HUD's bottom row of buttons
-- and below the HUD's top, and below the player's card or the gear where it stands under either: a building low on
-- the screen, or on a screen taller than the interface, would have its plate under the buttons or the bar below them,
-- and one panned into a top corner under the card or the gear.
local function Rise(plate)
    local back, band = plate:GetChild("back"), plate:GetChild("hint back")
    local left, right = Across(back)
    if band then
        local from, to = Across(band)
        left, right = math.min(left, from), math.max(right, to)
    end
    local top, floor = Hud.Between(left, right)
    if not top then
        return
    end
    local lowest = band or back
    local from = back:LocalToGlobal(Vector2.New(0, 0)).y
    local to = lowest:LocalToGlobal(Vector2.New(0, lowest.height)).y
    local scale = (to - from) / (lowest.y + lowest.height - back.y)
    if scale <= 0 then
        return
    end
    local shift = back.y + SIZE.y / 2
    from, to = from - shift * scale, to - shift * scale
    local wanted = 0
    if to > floor - EDGE then
        wanted = (floor - EDGE - to) / scale
    end
    if from + wanted * scale < top + EDGE then
        wanted = (top + EDGE - from) / scale
    end
    if wanted ~= shift then
        for n = 0, plate.childCount - 1 do
            local part = plate:GetChildAt(n)
            part.y = part.y + wanted - shift
        end
    end
end

--- Keeps a plate's name and hint on the screen when its building stands near the edge: each slides sideways no
--- farther than it must, so that the name stays as near over the building as it can, and the whole plate rises above
--- the HUD's buttons when the building stands low.
function Plates.KeepOnScreen(plate)
    Slide(plate:GetChild("back"), plate:GetChild("name"))
    local band = plate:GetChild("hint back")
    if band then
        Slide(band, plate:GetChild("hint"))
    end
    Rise(plate)
end

function Plates.Remove(plate)
    LuaHelper.RemoveMainCityHud(plate)
    plate:Dispose()
end

return Plates
