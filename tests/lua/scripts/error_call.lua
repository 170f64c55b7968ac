-- Covers: calling a function the drive does not have (error is not part of
-- the reduced base library), after some output.
print("before")
local function check(v)
  if v > 1 then
    error("too big")
  end
  return v
end
print(check(1))
print(check(2))
print("never")
