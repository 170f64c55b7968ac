-- Covers: a run-time error inside a function called from further down:
-- arithmetic on a missing field, reported at the line of the arithmetic.
local config = {gain = 3}

local function scaled(value)
  local gain = config.gain
  return value * gain + config.offset
end

print(scaled(2))
