# tuple(), list() and set() of generator expressions of every length around the sizes their
# items are gathered in, inside a function and at module level, with conditions and two clauses.
def gather(n):
    t = tuple(x * 2 for x in range(n) if x != 3)
    u = list(str(x) for x in range(n) for _ in range(2) if x % 3)
    v = set(x % 5 for x in range(n))
    return t, u, sorted(v)


for n in (0, 1, 2, 7, 8, 9, 10, 15, 16, 17, 33, 100):
    t, u, v = gather(n)
    print(n, len(t), t[-3:], len(u), u[:4], v)
    print(tuple(y for y in range(n)) == tuple(range(n)), tuple((y, y) for y in "ab" * n)[-2:])
