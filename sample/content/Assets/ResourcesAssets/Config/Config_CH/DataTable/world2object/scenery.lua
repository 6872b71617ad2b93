-- Trees and rocks give way to a castle; the two mountains, which come last, don't.
local rows = {}
for id = 101, 108 do
    table.insert(rows, { id = id, model = 5000 + id, cover = id < 107 and 1 or 0 })
end
return rows
