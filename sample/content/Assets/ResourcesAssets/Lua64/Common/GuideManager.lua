-- What a new player is shown once.

GuideManager = {}

-- Followed by the account: each player who logs in on this device sees the opening once.
local SEEN_OPENING = "sample.seenOpening."

local function SeenKey()
    return SEEN_OPENING .. LuaHelper.DataMgr().m_playerData.Account
end

--- True skips the opening video.
function GuideManager.JudgeJumpCG()
    return Engine.Preferences.HasKey(SeenKey())
end

function GuideManager.SaveStoryGuide()
    Engine.Preferences.SetInt(SeenKey(), 1)
end

function GuideManager.GetPlayFirstTimeLine()
    return false
end
