# A deque's rotations by every kind of step (none, negative, past its length, huge) on lengths
# around the sizes its storage doubles at, and pushes, pops, inserts and deletions at both ends
# and inside as its storage grows and shrinks, bounded deques among them.
import collections

for n in [0, 1, 2, 3, 7, 8, 9, 16, 17, 100]:
    rows = []
    for k in [0, 1, -1, 2, -2, 3, 5, n, -n, n + 1, -n - 1, 2 * n + 3, -(3 * n) - 1, 2**62 + 5,
              -2**63]:
        d = collections.deque(range(n))
        d.rotate(k)
        rows.append(list(d)[:6])
    print(n, rows)

for maxlen in [1, 3, 5]:
    d = collections.deque(range(10), maxlen=maxlen)
    d.rotate(2)
    d.append("x")
    d.rotate(-1)
    d.appendleft("y")
    print(d)

d = collections.deque()
for i in range(50):
    d.append(i)
    d.rotate(3)
    d.appendleft(-i)
    if i % 3 == 0:
        d.popleft()
    if i % 5 == 0:
        d.pop()
    if i % 7 == 0:
        d.insert(len(d) // 3, "a")
        if i % 2:
            d.remove("a")
print(d)
while len(d) > 2:
    d.pop()
    d.rotate(1)
print(d)

d = collections.deque(range(20))
del d[3]
del d[-4]
d.insert(2, "q")
d.insert(-2, "r")
d.reverse()
print(d, d.index("q"), d.count(5), d[7], d[-1], 5 in d, list(reversed(d))[:3])
e = d.copy()
e.extend(range(100))
e.extendleft("abc")
e *= 2
print(len(e), e == d, list(e)[:5], list(e)[-3:], collections.deque("ab") + collections.deque("cd"))
for _ in range(190):
    e.popleft()
print(e, e[0], e[-1])
e.clear()
print(e)
