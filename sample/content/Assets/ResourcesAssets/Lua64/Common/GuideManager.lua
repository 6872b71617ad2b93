-- What a new player is shown once.

GuideManager = {}

local SEEN_OPENING = "sample.seenOpening"

--- True skips the opening video.
function GuideManager.JudgeJumpCG()
    return Engine.Preferences.HasKey(SEEN_OPENING)
end

function GuideManager.SaveStoryGuide()
    Engine.Preferences.SetInt(SEEN_OPENING, 1)
end

function GuideManager.GetPlayFirstTimeLine()
    return false
end
