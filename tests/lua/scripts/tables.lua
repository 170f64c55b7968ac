-- Covers: table constructors, the length operator, indexing with integer
-- and float keys, and table.insert/remove/concat/sort/unpack/pack.
local t = {10, 20, 30, x = 1, ["y z"] = 2, [10] = 5}
print(#t, t[1], t[3], t.x, t["y z"], t[10], t[4])
t[2.0] = 21
print(t[2], t[2.5])
local list = {}
for i = 1, 5 do table.insert(list, i * i) end
table.insert(list, 1, 0)
table.insert(list, 3, -1)
print(#list, table.concat(list, ","))
print(table.remove(list), table.remove(list, 1), #list, table.concat(list, " "))
print(table.concat({1, 2.5, "x"}, "-"), table.concat({}, ","), table.concat({"a", "b", "c", "d"}, "", 2, 3))
local numbers = {5, 3, 9, -1, 7, 3}
table.sort(numbers)
print(table.concat(numbers, " "))
table.sort(numbers, function(a, b) return a > b end)
print(table.concat(numbers, " "))
local words = {"pear", "apple", "fig", "banana"}
table.sort(words)
print(table.concat(words, " "))
print(table.unpack({1, 2, 3}))
print(table.unpack({1, 2, 3, 4}, 2, 3))
local packed = table.pack(1, nil, 3)
print(packed.n, packed[1], packed[2], packed[3])
local nested = {{1, 2}, {3, {4, 5}}}
print(nested[2][2][2], #nested, #nested[2])
local sum = 0
for i, v in ipairs({4, 5, 6}) do sum = sum + i * v end
print(sum, next({}), type(next({1})))
local seq = {"a", "b", "c"}
for k, v in pairs(seq) do print(k, v) end
