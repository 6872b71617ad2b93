local M = {}

function M.exists(name)
    if package.loaded[name] or package.preload[name] then
        return true
    end
    -- A file that does not compile makes its searcher raise.
    local searched, found = pcall(package.loaders[2], name)
    return not searched or type(found) == "function"
end

function M.loaded()
    local names = {}
    for name in pairs(package.loaded) do
        names[#names + 1] = tostring(name)
    end
    table.sort(names)
    return names
end

function M.unload(name)
    local old = package.loaded[name]
    package.loaded[name] = nil
    return old ~= nil
end

function M.reload(name)
    local old = package.loaded[name]
    package.loaded[name] = nil
    local ok, new = pcall(require, name)
    if not ok then
        package.loaded[name] = old
        error(new, 0)
    end
    if type(old) ~= "table" or type(new) ~= "table" then
        return new
    end
    -- Those who hold the old table get the new members.
    for key, value in pairs(new) do
        old[key] = value
    end
    package.loaded[name] = old
    return old
end

return M
