-- Covers: goto as continue, leaving nested loops, a backward jump forming a
-- loop, and labels at the end of blocks.
for i = 1, 6 do
  if i % 2 == 0 then goto continue end
  print("odd", i)
  ::continue::
end
for i = 1, 3 do
  for j = 1, 3 do
    if i * j == 4 then
      print("found", i, j)
      goto done
    end
  end
end
::done::
local n = 0
::again::
n = n + 1
if n < 5 then goto again end
print("n", n)
do
  goto skip
  print("skipped")
  ::skip::
end
print("end")
