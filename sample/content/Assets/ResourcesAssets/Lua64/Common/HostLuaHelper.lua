-- What the client asks of the scripts. A scene's module adds the answers that concern it.

HostLuaHelper = { variables = {} }

function HostLuaHelper.GetGlobalVariables(name)
    return HostLuaHelper.variables[name] or 0
end
