-- One window with every kind of widget, for a script author to copy from.

local Gallery = {}

local MARGIN = Vector2.New(80, 60)
local ART = "ui://Gallery/"
local STORY = "[img]" .. ART .. "crest[/img] [b]Rich text[/b] has [i]styles[/i], m[sup]2[/sup] and "
    .. "[color=#8fc3ea][url=map]links[/url][/color].\n"
    .. "[color=#f0be48]边境的领主们，集结你的军队，在冬天到来之前守卫城池，开拓属于自己的疆土。[/color]\n"
    .. "[color=#a3c46a]ยินดีต้อนรับสู่ดินแดนชายแดน จงรวบรวมกองทัพของท่านและปกป้องเมืองก่อนฤดูหนาวจะมาถึง[/color]\n"
    .. "ようこそ · 환영합니다 · Chào mừng"

function Gallery:Part(path)
    return self.contentPane:GetChild(path)
end

function Gallery:Say(text)
    self:Part("status").text = text
end

function Gallery:SetUpButtons()
    local cheer = self.contentPane:GetTransition("cheer")
    cheer:SetHook("peak", function() self:Say("Hurrah!") end)
    self:Part("cheer").onClick:Add(function() cheer:Play() end)
    Gui.LongPressGesture.New(self:Part("cheer")).onBegin:Add(function() self:Say("Held") end)

    self.menu = Gui.PopupMenu.New(ART .. "Menu")
    for _, order in ipairs { "March", "Camp", "Scout" } do
        self.menu:AddItem(order, function() self:Say(order) end).icon = ART .. "gear"
    end
    self:Part("menu").onClick:Add(function(context) self.menu:Show(context.sender) end)

    local time = self.contentPane:GetController("time")
    time.onChanged:Add(function() self:Say(time.selectedPage) end)
    self:Part("torches").onChanged:Add(function(context)
        self:Part("yard.scene.fires").visible = context.sender.selected
    end)
end

function Gallery:SetUpFields()
    self:Part("army").onChanged:Add(function(context) self:Say(context.sender.title) end)
    self:Part("motto").onChanged:Add(function(context) self:Say(context.sender.text) end)
    self:Part("slider").onChanged:Add(function(context) self:Part("progress"):TweenValue(context.sender.value, 0.2) end)
    self:Part("story").text = STORY
    self:Part("story").onClickLink:Add(function(context) self:Say("Link: " .. context.link) end)
end

function Gallery:SetUpSlots()
    for _, slot in ipairs { self:Part("from"), self:Part("to") } do
        slot.draggable = true
        slot.onDragStart:Add(function(context)
            context:PreventDefault()
            if slot.icon ~= "" then
                Gui.DragDropManager.Instance:StartDrag(slot, slot.icon, slot.icon, context.input.touchId)
            end
        end)
        slot.onDrop:Add(function(context)
            context.item.icon = ""
            slot.icon = context.data
        end)
    end
end

function Gallery:SetUpList()
    local list = self:Part("list")
    list:SetVirtual()
    list.itemRenderer = function(index, item)
        item.title, item.icon = "Company " .. index + 1, ART .. (index % 5 == 0 and "crest" or "gear")
    end
    list.itemCount = 5000
    list.onClickItem:Add(function(context) self:Say(context.item.title) end)
end

function Gallery:SetUpYard()
    local wrapper = Gui.SceneObjectWrapper.New()
    self:Part("yard.scene.model").nativeObject = wrapper
    Hzn.Framework.Managers.ResourceLoader.ReadPrefabForLua(self, "Prefabs/Gallery/Keep", function(keep)
        if wrapper.isDisposed then
            return keep and Engine.SceneObject.Destroy(keep)
        end
        wrapper.target = keep
    end)

    local sun = self:Part("yard.scene.sun")
    Gui.PinchGesture.New(self:Part("yard")).onAction:Add(function(context)
        local size = math.max(sun.scale.x + context.sender.delta, 0.3)
        sun:SetScale(size, size)
    end)
end

function Gallery:OnInit()
    local root = Gui.Root.Instance
    self.contentPane = Gui.Package.CreateObject("Gallery", "Gallery")
    self.name, self.modal = "Gallery", true
    self.size = root.size - MARGIN
    self:Center()
    self:AddRelation(root, Gui.RelationType.Size)

    self:SetUpButtons()
    self:SetUpFields()
    self:SetUpSlots()
    self:SetUpList()
    self:SetUpYard()
    self:Say("Everything here answers a touch.")
end

function Gallery:DoShowAnimation()
    self.alpha = 0
    self:TweenFade(1, 0.2)
end

function Gallery:OnHide()
    self:Dispose()
end

function Gallery:OnDispose()
    self.menu:Dispose()
end

--- Gives the window, which ends when it is closed.
function Gallery.Open()
    local window = Gui.ScriptedWindow.New(setmetatable({}, { __index = Gallery }))
    window:Show()
    return window
end

return Gallery
