-- Trees and rocks give way to a castle; the two mountains don't. The deer, last, wanders about.
local rows = {}
for id = 101, 108 do
    table.insert(rows, { id = id, model = 5000 + id, cover = id < 107 and 1 or 0 })
end
table.insert(rows, { id = 109, model = 5109, cover = 1, animal = 1 })
return rows
