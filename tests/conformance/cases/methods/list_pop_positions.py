# pop at the front, the middle, the end and by negative index, with heap items and scalars
# mixed, until the list is empty; the items left stay in order and keep their identity.
items = [[i] if i % 3 == 0 else ("s" * i if i % 3 == 1 else i) for i in range(12)]
kept = list(items)
order = [0, 5, -1, 3, -4, 0, 0, 2, -1, 0, 0, 0]
for at in order:
    before = list(items)
    got = items.pop(at)
    assert got is before[at]
    assert all(a is b for a, b in zip(items, before[:at % len(before)] + before[at % len(before) + 1:]))
    print(at, got, items)
print(items, kept[0] is not None)
queue = [(k, str(k)) for k in range(200)]
total = 0
while queue:
    k, s = queue.pop(0)
    total += k + len(s)
    if k % 7 == 0 and k < 100:
        queue.append((k + 1000, s))
print(total)
try:
    [].pop(0)
except IndexError as e:
    print("IndexError", e)
try:
    [1, 2].pop(5)
except IndexError as e:
    print("IndexError", e)
