-- The ids that the client passes to GameEvent.OnEvent, as far as this game listens to them.
return {
    ON_DRAG_START = 1,
    ON_GAME_LOGIN = 4,
    ON_GAME_RECONNECT = 5,
    SCENE_CHANGE = 6,
    SCENE_CHANGE_TO_OUTER_CITY = 7,
    SCENE_LOAD_COMPLETED = 8,
    SCENE_PRE_ENTER = 9,
    SCENE_LEAVE = 10,
    SCENE_ENTER = 11,
    SCENE_HIDE = 12,
    SCENE_SHOW = 13,
    CITY_SCENE_CLICK = 14,
    -- Every tap on the scene, also on bare ground where no object lies.
    CHAT_VIEW_CLOSE = 15,
    -- Two fingers, or a notch of the wheel, begin to zoom.
    ON_PINCH_START = 27,
    OUTER_CITY_CAMREA_READY = 43,
    MAIN_CITY_SCENE_INIT = 44,
    MAIN_CITY_SCENE_ENTERED = 45,
    WORLD_VISION_REQUEST = 49,
    WORLD_TILE_ADD_DELETE = 50,
    ON_WORLD_SCENE_TAP = 53,
    WORLD_MARCH_SERVER_DATA_COMING = 56,
    BATTLE_LOADING_UI_CALLBACK = 57,
    BATTLE_EFFECT_STATE_TRIGGER = 70,
    BATTLE_EFFECT_THROW_PARABOLA_END = 71,
    BATTLE_ANIMATION_ATTACK1_END = 72,
    -- The phone's back key, or Escape on a desktop, when the client has no box of its own to answer with it.
    ON_CLICK_BTN_ESCAPE = 86,
    -- Return, or a keypad's Enter, went down.
    CHAT_BOTTOM_RETURN_KEY_PRESS = 87,
    -- The game is over and the login screen comes: raised while the scripts still run, before the state goes.
    ON_GAME_RETURN_LOGIN = 89,
    CLOSE_LUA_UI = "CLOSE_LUA_UI",
    -- The game's own, raised after each LuaHelper.ChangeQuality with the new level.
    QUALITY_CHANGED = "QUALITY_CHANGED",
}
