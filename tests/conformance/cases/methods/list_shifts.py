# Items moving inside a list: pop, insert and del at every position, slice assignments that
# grow and shrink, with shared and unshared heap items.
shared = ["s"]
base = [1, "two", shared, (3, [4]), 5.5, None, "seven"]

for i in range(-len(base) - 2, len(base) + 2):
    a = list(base)
    try:
        print("pop", i, a.pop(i), a)
    except IndexError as e:
        print("pop", i, e)
    b = list(base)
    b.insert(i, [i])
    print("insert", i, b)
    c = list(base)
    try:
        del c[i]
        print("del", i, c)
    except IndexError as e:
        print("del", i, e)

for start, stop, new in [(0, 0, ["x"]), (0, 1, []), (1, 4, ["y"]), (2, 3, ["p", "q", "r"]),
                         (0, 7, []), (3, 3, list(range(5))), (5, 7, [shared]), (-2, None, [])]:
    a = list(base)
    a[start:stop] = new
    print(start, stop, a)

q = [[n] for n in range(6)]
for _ in range(20):
    q.append(q.pop(0))
    q.insert(0, q.pop())
    del q[0]
    q.insert(len(q), [len(q)])
print(q, shared)

# An empty list and one item.
e = []
e.insert(0, "a"); e.insert(-5, "b"); e.insert(99, "c")
print(e, e.pop(0), e.pop(), e.pop(), e)
try:
    e.pop(0)
except IndexError as err:
    print(err)
