-- Covers: integer division by zero, an error only for integers.
print(1 // 0.0, 1 % 0.0 ~= 1 % 0.0)
local zero = 0
print(10 // zero)
