-- Covers: integer and float arithmetic within 32 bits, integer/float
-- results, string coercion in arithmetic, and the math functions a drive
-- script uses. Only values that 32-bit and 64-bit Lua print alike.
print(1 + 2, 7 - 10, 6 * 7, 100000 * 20000, -2147483647 - 1)
print(7 / 2, 1 / 4, 3 / 1, -9 / 2)
print(2 ^ 10, 2 ^ -1, 1.5 * 4, 0.25 + 0.5, 1.5 - 3)
print(3 + 0.0, 10 - 0.5, 1e3, 2.5e2)
print("10" + 5, "3" * "4", "2.5" * 2, "0x10" + 0)
print(-(-5), - 2 ^ 2, 2 ^ 3 ^ 2)
print(0xFF, 0x7FFFFFFF, 5 & 3, 5 | 3, 5 ~ 3, ~0, 1 << 4, 256 >> 4)
print(math.floor(3.5), math.floor(-3.5), math.ceil(3.25), math.ceil(-3.25))
print(math.abs(-5), math.abs(-2.5), math.max(1, 5, 3), math.min(4, -2, 8))
print(math.fmod(-7, 3), math.fmod(7.5, 2), math.sqrt(2.25), math.huge, -math.huge)
print(math.type(1), math.type(1.0), math.type("1"), math.tointeger(5.0), math.tointeger(5.5))
print(math.ult(1, -1), math.exp(0), math.log(1), math.log(8, 2))
print(1 == 1.0, 3 // 1 == 3.0, math.type(3 // 1), math.type(3.0 // 1))
