-- Loads the game, and hears the client's tick.

require "Common.GameEvent"
require "Common.Network"
require "Common.HostLuaHelper"
require "Common.GuideManager"
require "Common.Reads"
require "Scenes.Scenes"
require "Scenes.City"
require "Scenes.World"
require "Scenes.WorldUnits"
require "Scenes.Hero"
require "Scenes.Battle"
require "Scenes.Draw"
require "Scenes.Unlock"
require "Scenes.Displays"
require "Hud.Hud"

Game = {}

--- Listeners of "tick" run once a frame.
function Game.OnGameLoopUpdate()
    GameEvent.OnEvent("tick")
end

GameEvent.On(Event.ON_GAME_LOGIN, function()
    LuaHelper.EnterGame()
end)
