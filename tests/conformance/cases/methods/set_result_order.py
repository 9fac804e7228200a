# The order in which the results of set methods and operators iterate: copies, discards
# that leave deleted slots, the rebuild after many discards, and the tables results start from.
def operands():
    # Ints whose low bits collide, strs, tuples, and a mix, over several sizes.
    yield "ints", set(range(0, 40, 3)) | {100, 200, 37, 5}, [5, 37, 9, 12, 100, 1000, 0, 33]
    yield "low bits", {i * 64 for i in range(12)} | {1, 65}, [0, 64, 129, 193, 1, 640, 7]
    yield "small", {1, 2, 3}, [3, 4, 5, 1000, 1 << 40]
    yield "big", set(range(100)), list(range(90, 0, -7)) + [500, 300]
    yield "few of many", set(range(5)), list(range(3, 200, 2))
    yield "strs", {"a", "bb", "ccc", "dd", "e", "ff", "g", "hhh"}, ["e", "zz", "a", "q", "ccc"]
    yield "tuples", {(i, -i) for i in range(10)}, [(3, -3), (0, 0), (20, 1), (7, -7), (1, 1)]


def forms(b):
    yield "list", b
    yield "set", set(b)
    yield "frozenset", frozenset(b)
    yield "dict", dict.fromkeys(reversed(b))
    yield "iter", lambda: iter(b)


def arg(o):
    return o() if callable(o) else o


def in_place(a, method, *others):
    c = set(a)
    getattr(c, method)(*others)
    c.add(-1)
    return c


for label, a, b in operands():
    for form, o in forms(b):
        print(label, form)
        print("  union", a.union(arg(o)))
        print("  intersection", a.intersection(arg(o)))
        print("  difference", a.difference(arg(o)))
        print("  symmetric_difference", a.symmetric_difference(arg(o)))
        print("  frozenset.difference", frozenset(a).difference(arg(o)))
        for method in ["update", "intersection_update", "difference_update",
                       "symmetric_difference_update"]:
            print(" ", method, in_place(a, method, arg(o)))
    s = set(b)
    print(label, "several")
    print("  difference", a.difference(b, s, b[:2]))
    print("  intersection", a.intersection(s, b, a))
    print("  union", a.union(b, s))
    print("  difference_update", in_place(a, "difference_update", s, b[:3]))
    print("  intersection_update", in_place(a, "intersection_update", b, s))
    print(label, "operators")
    print("  -", a - s, s - a)
    print("  &", a & s, s & a)
    print("  ^", a ^ s, s ^ a)
    print("  |", a | s, s | a)
    c, d, e, f = set(a), set(a), set(a), set(a)
    c -= s
    d &= s
    e ^= s
    f |= s
    for x in c, d, e, f:
        x.add(-1)
    print("  in place", c, d, e, f)
    print(label, "copy", a.copy(), set(a), frozenset(a), in_place(a, "update"))
    d = dict.fromkeys(a)
    print(label, "views")
    print("  -", d.keys() - b, d.keys() - s, s - d.keys())
    print("  &", d.keys() & b, d.keys() & s, s & d.keys())
    print("  ^", d.keys() ^ b, d.keys() ^ s, s ^ d.keys())
    print("  |", d.keys() | b, d.keys() | s, s | d.keys())
