local s = ""
local n = 0
local i = 0
while i < 1000000 do
  s = s .. "ab"
  if #s > 200 then s = "" end
  if s == "abab" then n = n + 1 end
  i = i + 1
end
print(n)
