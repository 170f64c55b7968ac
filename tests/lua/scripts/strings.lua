-- Covers: strings without the string library (which the drive does not
-- have, so no method calls): concatenation, length, tostring/tonumber and
-- escapes, long strings and line continuations.
local s = "Servo" .. " " .. "drive"
print(s, #s, #"", #"\n")
print(1 .. 2, 1.5 .. "x", "n=" .. 10, -3 .. "")
print(tostring(12), tostring(-0.5), tostring(nil), tostring(true), tostring(3.0))
print(tonumber("  12  "), tonumber("0x1F"), tonumber("z", 36), tonumber("ff", 16), tonumber("777", 8))
print(tonumber("1e2"), tonumber("2.5"), tonumber("12abc"), tonumber(""), tonumber("10", 2))
print(tonumber(42), tonumber("-7"), tonumber(" 0x10 "), tonumber("1.5e1"))
print("tab\tend", "\65\066\x43\u{44}", "quote\"s", 'single\'s', "back\\slash")
print("a\z
       b", [[long
string]], [==[with ]] inside]==])
print(#"\0abc", #[[
skipped first newline]])
print(type("x"), type(s), type(#s))
