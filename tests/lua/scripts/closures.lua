-- Covers: closures and upvalues: counters, two closures sharing one
-- upvalue, a fresh local per loop iteration, recursion through a local
-- function, and functions returning functions.
local function counter(start)
  local n = start
  return function(step)
    n = n + (step or 1)
    return n
  end
end
local c1, c2 = counter(0), counter(100)
print(c1(), c1(), c1(5), c2(), c1())

local function pair()
  local value = 0
  return function(v) value = v end, function() return value end
end
local set, get = pair()
set(42)
print(get())

local fns = {}
for i = 1, 3 do fns[i] = function() return i * 10 end end
print(fns[1](), fns[2](), fns[3]())

local function fact(n) if n <= 1 then return 1 end return n * fact(n - 1) end
print(fact(10), fact(12))

local function compose(f, g) return function(x) return f(g(x)) end end
local inc = function(x) return x + 1 end
local dbl = function(x) return x * 2 end
print(compose(inc, dbl)(5), compose(dbl, inc)(5))

local function tail(n, acc) if n == 0 then return acc end return tail(n - 1, acc + n) end
print(tail(10000, 0))
