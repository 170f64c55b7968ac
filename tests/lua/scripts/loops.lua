-- Covers: numeric for (integer, negative and float steps), generic for with
-- ipairs and pairs over a sequence, while, repeat-until (whose condition
-- sees the body's locals) and break.
for i = 1, 3 do print("up", i) end
for i = 10, 1, -4 do print("down", i) end
for x = 1, 2, 0.5 do print("float", x) end
for i = 5, 1 do print("never") end
for i, v in ipairs({"a", "b", nil, "d"}) do print("ipairs", i, v) end
for k, v in pairs({7, 8, 9}) do print("pairs", k, v) end
local n = 0
while n < 5 do
  n = n + 1
  if n == 4 then break end
end
print("while", n)
local k = 0
repeat
  local doubled = k * 2
  k = k + 1
until doubled >= 6
print("repeat", k)
local found
for i = 1, 100 do
  if i * i > 50 then found = i break end
end
print("break", found)
