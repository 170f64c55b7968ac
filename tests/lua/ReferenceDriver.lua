-- Runs a script's source in Debian's lua5.3 as the drive would see it: chunk
-- name "SrvLua", an environment of only the reduced base library, math and
-- table, run protected, a run-time error printed as the last line.
-- Usage: lua5.3 ReferenceDriver.lua <script>
local file = assert(io.open(arg[1], "rb"))
local text = file:read("a")
file:close()

local env = {
  ipairs = ipairs, pairs = pairs, next = next, print = print, select = select,
  tonumber = tonumber, tostring = tostring, type = type,
  math = math, table = table, _VERSION = _VERSION,
}
env._G = env

local chunk, loadError = load(text, "SrvLua", "t", env)
if not chunk then
  print(loadError)
  return
end
local ok, runError = pcall(chunk)
if not ok then
  print(runError)
end
