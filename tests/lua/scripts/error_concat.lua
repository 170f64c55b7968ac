-- Covers: concatenating a table value held in a local.
local t = {}
local label = "value: "
print(label .. 1)
print(label .. t)
