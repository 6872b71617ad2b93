-- The first script of every login. It only names what all the others use.

function Main()
    LuaHelper = GameFramework.Tool.LuaHelper
    Event = require "Common.Event"

    --- The player's wording of a Chinese text.
    function L(text)
        return GameFramework.Data.LanguageManager.ResourcesInstance:ConvertZHCNStringToLocal(text)
    end
end
