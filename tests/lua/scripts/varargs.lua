-- Covers: varargs and select: counting with '#', selecting from the front
-- and the back, nils inside the list, passing varargs on, and the main
-- chunk's own (empty) varargs.
local function count(...) return select("#", ...) end
print(count(), count(nil), count(1, nil, 3), count(nil, nil))
print(select(2, "a", "b", "c"), select(-1, "a", "b", "c"), select(-2, "a", "b", "c"))
local function pass(...) return ... end
print(pass(1, 2, 3), (pass(1, 2, 3)))
local function sum(...)
  local total = 0
  for i = 1, select("#", ...) do total = total + (select(i, ...) or 0) end
  return total
end
print(sum(1, 2, 3, nil, 4))
local function wrap(...) local t = {...} return #t, t[1], t[#t] end
print(wrap(5, 6, 7))
print(select("#", ...), ...)
local function multi() return 1, 2, 3 end
print(multi(), multi())
print(({multi(), multi()})[4], #{multi(), multi()})
