-- The loading screen of every kind of scene, for entering and for leaving it.
local LOADING, TRANSITION = 1, 2
local TIPS = 1001 -- in Config/Language/loading.json
local BACKDROP = "101" -- in resource_config

local screens = {
    { scene = 0, kind = LOADING, priority = 3 }, -- login
    { scene = 1, kind = LOADING, priority = 2 }, -- city
    { scene = 2, kind = LOADING, priority = 2 }, -- world map
    { scene = 3, kind = LOADING, priority = 2 }, -- story map
    { scene = 5, kind = TRANSITION, priority = 1 }, -- hero show
    { scene = 6, kind = TRANSITION, priority = 1 }, -- lord show
    { scene = 7, kind = TRANSITION, priority = 1 }, -- stage select, hero unlock
    { scene = 8, kind = TRANSITION, priority = 1 }, -- ten-draw
    { scene = 99, kind = TRANSITION, priority = 0 }, -- the scripts' own transition
}
for battle = 15, 19 do
    screens[#screens + 1] = { scene = battle, kind = LOADING, priority = 2 }
end

local rows = {}
for id, screen in ipairs(screens) do
    rows[id] = {
        id = id,
        scene = screen.scene,
        loadingtype = screen.kind,
        uiPackage = screen.kind == LOADING and "Loading" or "Transition",
        bg = screen.kind == LOADING and BACKDROP or "",
        desc = TIPS,
        scene_priority = screen.priority,
    }
end
return rows
