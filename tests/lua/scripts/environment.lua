-- Covers: the drive's environment: only the reduced base library, math and
-- table exist; everything else of the standard library is missing.
print(type(print), type(ipairs), type(pairs), type(next), type(select))
print(type(tonumber), type(tostring), type(type), type(math), type(table))
print(type(pcall), type(load), type(error), type(assert), type(setmetatable))
print(type(rawget), type(require), type(string), type(io), type(os))
print(type(coroutine), type(utf8), type(debug), type(dofile), type(collectgarbage))
print(_VERSION, type(_G), _G.print == print, _G._G == _G)
undeclared = 5
print(_G.undeclared)
