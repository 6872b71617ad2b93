math.mod, string.gfind = nil, nil

local type = type
local codes = { ["nil"] = 0, boolean = 1, number = 3, string = 4, table = 5, ["function"] = 6, userdata = 7, thread = 8 }
zeb = string
function zeb.type(value) return codes[type(value)] end
