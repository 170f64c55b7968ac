-- Covers: comparing a number with a string, inside a loop.
local values = {3, 1, "2"}
local best = values[1]
for i = 2, #values do
  if values[i] < best then best = values[i] end
  print(i, best)
end
