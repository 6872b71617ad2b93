-- Finds a member of a row that is no column, and so most likely a misspelt one.
return function(row, columns)
    local known = {}
    for _, name in ipairs(columns) do known[name] = true end
    for name in pairs(row) do
        if not known[name] then return tostring(name) end
    end
end
