math.mod, string.gfind = nil, nil

-- The host gives `zeb` its `type`, which tells the runtime's own type codes apart.
zeb = string
