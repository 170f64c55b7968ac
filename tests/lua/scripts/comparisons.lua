-- Covers: comparisons of numbers (integer against float), strings (byte
-- order), equality of mixed types and of tables, and the logical operators
-- with their short-circuit values.
print(1 < 2, 2 <= 2, 3 > 4, 4 >= 5, 1 == 1.0, 1 ~= 2)
print(-1 < 0.5, 2.5 > 2, 3 == 3.0000, 0.5 <= 0.25)
print("a" < "b", "abc" < "abd", "Z" < "a", "" < "a", "ab" < "abc", "10" < "9")
print("1" == 1, nil == false, {} == {}, "x" ~= "y")
local t = {}
local u = t
print(t == u, t ~= {})
print(nil or "default", false and 1, 1 and 2, nil and nil, false or nil, 0 or 1)
print(not nil, not 0, not "", not not false)
