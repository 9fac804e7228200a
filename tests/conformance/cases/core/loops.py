for i in range(3):
    print("for", i)
else:
    print("for else")

for i in range(5):
    if i == 2:
        break
else:
    print("not printed")
print("broke at", i)

for i in range(4):
    if i % 2:
        continue
    print("even", i)
else:
    print("continue keeps else")

n = 0
while n < 3:
    n += 1
else:
    print("while else", n)

while True:
    n -= 1
    if n == 0:
        break
print("while broke", n)

for empty in []:
    print("never")
else:
    print("empty else")

for i in range(5, 0, -2):
    print("down", i)

# Appending to a list while walking it is seen by the walk.
items = [1, 2, 3]
for x in items:
    if x < 3:
        items += [x + 10]
print(items)

# Nested loops and break only leave the inner one.
for a in range(3):
    for b in range(3):
        if b == 1:
            break
        print("pair", a, b)

for ch in "hé!":
    print(ch)
for k in {"a": 1, "b": 2}:
    print("key", k)
try:
    d = {"a": 1}
    for k in d:
        d["b"] = 2
except RuntimeError as e:
    print("RuntimeError:", e)
