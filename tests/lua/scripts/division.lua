-- Covers: integer division and modulo with negative operands and with
-- floats (floor division rounds towards minus infinity; the modulo takes
-- the divisor's sign).
print(7 // 2, -7 // 2, 7 // -2, -7 // -2)
print(7 % 3, -7 % 3, 7 % -3, -7 % -3)
print(7.5 // 2, -7.5 // 2, 7.5 % 2, -7.5 % 2, 5.5 % -2)
print(0 // 5, 0 % 5, 1 // 1.0, 6 % 2.0)
print(7 // 0.0, -7 // 0.0)
for _, pair in ipairs({{17, 5}, {-17, 5}, {17, -5}, {-17, -5}}) do
  local a, b = pair[1], pair[2]
  print(a, b, a // b, a % b, (a // b) * b + a % b == a)
end
