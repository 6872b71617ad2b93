-- The first script of every login. It only names what all the others use.

function Main()
    LuaHelper = GameFramework.Tool.LuaHelper
    Event = require "Common.Event"

    --- The player's wording of a Chinese text. Given values, each "%s" in the wording takes the next of them and "%%"
    --- is a "%"; any other "%" stays as the translator wrote it, where a format would raise.
    function L(text, ...)
        local wording = GameFramework.Data.LanguageManager.ResourcesInstance:ConvertZHCNStringToLocal(text)
        if select("#", ...) == 0 then
            return wording
        end
        local values, taken = { ... }, 0
        return (wording:gsub("%%(.?)", function(code)
            if code == "s" then
                taken = taken + 1
                return values[taken] == nil and "" or tostring(values[taken])
            end
            return code == "%" and "%" or "%" .. code
        end))
    end
end
