-- Covers: indexing a nil upvalue inside a closure.
local settings
local function read()
  return settings.speed
end
print("start")
print(read())
