# Attributes removed from maps large enough to keep an index, in every order, with names
# added again after: lookups, order and vars() stay as CPython's.
class C:
    pass


def shape(obj, names):
    return [n for n in vars(obj) if n in names]


for order in ("front", "back", "middle", "alternate"):
    c = C()
    names = [f"a{i}" for i in range(40)]
    for i, n in enumerate(names):
        setattr(c, n, i)
    if order == "front":
        gone = names[:25]
    elif order == "back":
        gone = names[15:]
    elif order == "middle":
        gone = names[10:30]
    else:
        gone = names[::2]
    for n in gone:
        delattr(c, n)
    print(order, [hasattr(c, n) for n in names[::5]], sum(getattr(c, n, 0) for n in names))
    setattr(c, gone[0], "back")
    c.extra = 1
    print(list(vars(c))[-3:], len(vars(c)), vars(c)[gone[0]])
    try:
        getattr(c, gone[-1])
    except AttributeError as e:
        print("AttributeError", e)
    for n in list(vars(c)):
        delattr(c, n)
    print(vars(c), [hasattr(c, n) for n in names[::7]])

# One name removed and added again many times keeps its place at the end.
c = C()
for i in range(20):
    setattr(c, f"b{i}", i)
for _ in range(100):
    del c.b3
    c.b3 = 3
print(list(vars(c))[:3], list(vars(c))[-1], c.b3)

# Class attributes.
K = type("K", (), {f"m{i}": i for i in range(30)})
for i in range(0, 30, 3):
    delattr(K, f"m{i}")
print([k for k in vars(K) if k.startswith("m")][:5], hasattr(K, "m0"), K.m1)
K.m0 = "again"
print([k for k in vars(K) if k.startswith("m")][-2:], K().m0)
