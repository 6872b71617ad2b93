-- The hero unlock: the client plays the hero's unlock timeline once the hero stands in it.

Unlock = { placed = false }

local KNIGHT, KNIGHT_TIMELINE = 200001, 400401

Scenes.Add {
    name = "unlock", title = "解锁", type = 7,
    InitData = function()
        Unlock.placed = false
        LuaHelper.SetUnLockCharacterShow(KNIGHT, KNIGHT_TIMELINE)
    end,
    -- The client gives the unlock the draw's music under the unlock's state, and so only to a player who comes from the
    -- draw: from the hero's stage, which stops the music as it goes, the unlock was silent, and from elsewhere it kept
    -- that place's music. Whatever the way in, the unlock sounds its own.
    Enter = function()
        LuaHelper.PlayMusic("Music_DrawCard")
    end,
    -- Shown again, the hero stands where he stood.
    Show = function()
        Unlock.placed = true
        LuaHelper.PlayMusic("Music_DrawCard")
    end,
    Leave = function()
        GameEvent.OnEvent("notice", "")
    end,
    Stands = function()
        return Unlock.placed
    end,
    covered = true,
}

GameEvent.On("C_CHARACTER_LOAD_COMPLETE", function()
    if Scenes.next and Scenes.next.name == "unlock" or Scenes.current and Scenes.current.name == "unlock" then
        Unlock.placed = true
        GameEvent.OnEvent("notice", L("%s 已解锁！", Hero.Name(KNIGHT)))
    end
end)
