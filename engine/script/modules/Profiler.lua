-- Samples by instruction count, with the compiler off: a timer's signal would interrupt the host's other threads.
local M = {}
local counts, running, wasCompiling = {}, false, false

local function sample()
    local frame = debug.getinfo(2, "S")
    local place = frame.short_src .. ":" .. frame.linedefined
    counts[place] = (counts[place] or 0) + 1
end

function M.start(instructions)
    if not running then
        running, wasCompiling = true, jit.status()
    end
    counts = {}
    jit.off()
    jit.flush()
    debug.sethook(sample, "", math.max(tonumber(instructions) or 1000, 1))
end

function M.stop()
    if running then
        running = false
        debug.sethook()
        if wasCompiling then
            jit.on()
        end
    end
end

function M.report()
    local rows, total = {}, 0
    for place, count in pairs(counts) do
        rows[#rows + 1], total = { place = place, samples = count }, total + count
    end
    for _, row in ipairs(rows) do
        row.share = row.samples / total
    end
    table.sort(rows, function(a, b)
        return a.samples > b.samples or (a.samples == b.samples and a.place < b.place)
    end)
    return rows
end

return M
