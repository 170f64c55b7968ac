-- Covers: a syntax error is reported by the compiler with its line, as
-- Lua's own load reports it.
local a = 1
local b = = 2
print(a)
