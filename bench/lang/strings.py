s = ""
n = 0
i = 0
while i < 1000000:
    s = s + "ab"
    if len(s) > 200:
        s = ""
    if s == "abab":
        n = n + 1
    i = i + 1
print(n)
