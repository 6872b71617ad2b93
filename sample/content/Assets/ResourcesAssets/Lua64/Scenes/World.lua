-- The world map. The client streams the land; the rules put the player's castle on it.

local CASTLE = "Prefabs/Model/World/Common/castle"
local MOUNTAINS = { 107, 108 }

local function PlaceCastle(cell)
    local root = LuaHelper.GetWorldNodeRoot()
    Hzn.Framework.Managers.ResourceLoader.ReadPrefabSyncForLua(root, CASTLE, function(castle)
        castle.transform:SetParent(root)
        castle.transform.position = LuaHelper.IdxToWorldPos(cell)
    end)
end

function HostLuaHelper.GetCurrentGridCanUse(cell)
    return cell ~= LuaHelper.GetMyCastleIdx()
end

function HostLuaHelper.GetAllianceCastlePosition(cell)
    return LuaHelper.IdxToWorldPos(cell)
end

-- The sample keeps no territories of its own to clear.
function HostLuaHelper.ClearCastleEdgeLine() end

Scenes.Add { name = "world", title = "世界", type = 2 }

-- The map exists, and is about to stream its first cells.
GameEvent.On(Event.OUTER_CITY_CAMREA_READY, function()
    LuaHelper.SetBlockNatures(MOUNTAINS)
    LuaHelper.OpenMainCameraTouch()
    PlaceCastle(LuaHelper.GetMyCastleIdx())
end)

GameEvent.On(Event.SCENE_CHANGE_TO_OUTER_CITY, function()
    Scenes.Go("world")
end)
