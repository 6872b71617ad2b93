-- Name plates that follow the city's buildings.

local Plates = {}

local NAME = 1
local SIZE = Vector2.New(110, 34)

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

function Plates.Show(anchor, title)
    local plate, back, label = Gui.Component.New(), Gui.Graph.New(), Gui.TextField.New()
    back.size = SIZE
    back:DrawRect(Color.New(0.14, 0.2, 0.31, 0.9), SIZE.y / 2)
    back:SetPosition(-SIZE.x / 2, -SIZE.y / 2)
    local format = label.format
    format.size, format.color = 22, Color.New(0.96, 0.92, 0.82, 1)
    label.format, label.text = format, title
    label:SetPosition(-label.width / 2, -label.height / 2)
    plate:AddChild(back)
    plate:AddChild(label)
    Mount():AddChild(plate)
    LuaHelper.AddMainCityHud(anchor, plate, NAME)
    return plate
end

function Plates.Remove(plate)
    LuaHelper.RemoveMainCityHud(plate)
    plate:Dispose()
end

return Plates
