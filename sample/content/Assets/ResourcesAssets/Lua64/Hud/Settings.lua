-- The settings window: a row of choices for each setting.

local Settings = {}

local LANGUAGES = { "zh_cn", "en", "th" }
local LANGUAGE_NAMES = { "简体中文", "English", "ไทย" }

-- The OK and the Cancel of the question that is asked.
local answerYes, answerNo

--- Asks the player before something that takes them away: `onYes` runs once they agree, `onNo` when they don't.
function Settings.Confirm(text, onYes, onNo)
    local window = Gui.Window.New()
    local pane = Gui.Package.CreateObject("Hud", "Confirm")
    window.contentPane, window.modal = pane, true
    pane:GetChild("text").text = text
    pane:GetChild("ok").title, pane:GetChild("cancel").title = L("确定"), L("取消")
    local function Yes()
        window:Dispose()
        onYes()
    end
    pane:GetChild("ok").onClick:Add(Yes)
    local function No()
        window:Dispose()
        if onNo then onNo() end
    end
    pane:GetChild("cancel").onClick:Add(No)
    window:Center(true)
    window:Show()
    Settings.asking, answerYes, answerNo = window, Yes, No
    return window
end

local function Switch(label, key, apply)
    return {
        label = label,
        choices = { L("开"), L("关") },
        chosen = Engine.Preferences.GetInt(key, 1),
        Choose = function(choice)
            Engine.Preferences.SetInt(key, choice)
            apply(choice == 1)
        end,
    }
end

local function Rows()
    local language = { label = "语言", choices = LANGUAGE_NAMES }
    for index, name in ipairs(LANGUAGE_NAMES) do
        -- Each language translates this text as its own name.
        if name == L("简体中文") then
            language.chosen = index
        end
    end
    -- A new language starts the game again from the login screen, so the player is told first, and the row lights the
    -- new one only once the player agrees.
    language.asks = true
    function language.Choose(choice)
        Settings.Confirm(L("更换语言后将返回登录界面，是否继续？"), function()
            GameFramework.Data.LanguageManager.ResourcesInstance:LoadNextLanguage(LANGUAGES[choice])
        end)
    end

    local quality = {
        label = "画质",
        choices = { L("低"), L("中"), L("高"), L("极致") },
        chosen = LuaHelper.GetDeviceQuality() + 1,
        Choose = function(choice)
            LuaHelper.SetDeviceQuality(choice - 1)
            LuaHelper.ChangeQuality(choice - 1)
            GameEvent.OnEvent(Event.QUALITY_CHANGED, choice - 1)
        end,
    }
    local weather = {
        label = "天气",
        choices = { L("自动"), L("晴"), L("夜"), L("雨"), L("雪") },
        chosen = Engine.Preferences.GetInt(City.WEATHER_KEY, 2),
        Choose = function(choice)
            Engine.Preferences.SetInt(City.WEATHER_KEY, choice)
            City.ApplyWeather()
        end,
    }
    local rows = { language, quality, weather }
    if Scenes.current and Scenes.current.name == "world" then
        -- Eight weathers, four to a row.
        local chosen = Engine.Preferences.GetInt(World.WEATHER_KEY, 1)
        for half = 0, 1 do
            local row = { label = half == 0 and "天气" or "", choices = {} }
            for index = 1, 4 do
                row.choices[index] = L(World.WEATHER_NAMES[half * 4 + index])
            end
            local inRow = chosen - half * 4
            row.chosen = (inRow >= 1 and inRow <= 4) and inRow or 0
            function row.Choose(choice)
                Engine.Preferences.SetInt(World.WEATHER_KEY, half * 4 + choice)
                World.ApplyWeather()
            end
            rows[2 + half + 1] = row
        end
    end
    rows[#rows + 1] = Switch("音乐", "Hud.music", LuaHelper.SwitchMusic)
    rows[#rows + 1] = Switch("音效", "Hud.sound", LuaHelper.SwitchAudio)
    return rows
end

local function Fill(view, row)
    view:GetChild("label").text = L(row.label)
    local choices = view:GetChild("choices")
    choices.itemRenderer = function(index, button)
        button.title = row.choices[index + 1]
        button.width = (choices.width + 10) / #row.choices - 10
    end
    choices.itemCount = #row.choices
    choices.selectedIndex = (row.chosen or 0) - 1
    choices.onClickItem:Set(function()
        local choice = choices.selectedIndex + 1
        if choice == row.chosen then
            return
        end
        if row.asks then
            -- The choice that stands until the question is answered.
            choices.selectedIndex = (row.chosen or 0) - 1
        else
            row.chosen = choice
        end
        row.Choose(choice)
    end)
end

local window

function Settings.Open()
    Settings.Close()
    -- The settings lie over the scene as a tap beside a building would: the city's picked one lets go, and neither its
    -- glow nor its plate stands behind them or after them.
    City.Select(nil)
    window = Gui.Window.New()
    window.contentPane = Gui.Package.CreateObject("Hud", "Settings")
    window.modal = true

    local rows, list = Rows(), window.contentPane:GetChild("rows")
    list.itemRenderer = function(index, view) Fill(view, rows[index + 1]) end
    list.itemCount = #rows
    window.contentPane:GetChild("logOut").onClick:Add(function()
        Settings.Confirm(L("确定要退出登录并返回登录界面吗？"), function() LuaHelper.LogoutAndReturnLogin() end)
    end)
    window:Center(true)
    window:Show()
end

function Settings.Close()
    if Settings.asking and not Settings.asking.isDisposed then
        Settings.asking:Dispose()
    end
    Settings.asking, answerYes, answerNo = nil, nil, nil
    if window then
        window:Dispose()
        window = nil
    end
end

--- The back key: it answers the question that is asked as its Cancel does, or else closes the window. False when
--- neither is up, the window closed by its cross included.
function Settings.Back()
    if Settings.asking and not Settings.asking.isDisposed then
        answerNo()
        return true
    end
    -- The cross only hides the window, so a hidden one counts as closed.
    local open = window and window.isShowing
    Settings.Close()
    return open or false
end

--- Return: it answers the question that is asked as its OK does. False when none is asked.
function Settings.Accept()
    if Settings.asking and not Settings.asking.isDisposed then
        answerYes()
        return true
    end
    return false
end

return Settings
