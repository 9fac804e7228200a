# Instances of classes extending builtin types, walked, called and made again from one site
# each: loops over the body of every iterable kind (items added during the walk, a dict or set
# changed in it), the walk's name in a `yield from` that is sent a value, a class __iter__
# appearing later, methods through a loop (fromkeys and copy keeping the class), and
# __init__ again without arguments.
import collections


class L(list):
    pass


class T(tuple):
    pass


class S(str):
    pass


class D(dict):
    pass


class St(set):
    pass


class F(frozenset):
    pass


class C(collections.Counter):
    pass


class DD(collections.defaultdict):
    pass


class Q(collections.deque):
    pass


class OD(collections.OrderedDict):
    pass


def walk(o):
    return [x for x in o]


values = [L([1, 2]), T((3, 4)), S("hé"), D(a=1, b=2), St({5}), F({6}), C("aab"),
          DD(int, k=1), Q([7, 8], 5), OD(z=1, y=2)]
for v in values:
    print(type(v).__name__, walk(v), list(v), sorted(v), [x for x in v if x], len(v), bool(v))

grown = L([1, 2])
for x in grown:
    if x < 4:
        grown.append(x + 2)
print(grown)
for changed in [D(a=1), St({1}), C("a"), DD(list, a=1)]:
    try:
        for key in changed:
            if isinstance(changed, set):
                changed.add(len(changed) + 10)
            else:
                changed[len(changed) + 10] = 0
    except RuntimeError as e:
        print(type(changed).__name__, "RuntimeError", e)


def forward(o):
    yield from o


for v in values:
    g = forward(v)
    next(g)
    try:
        g.send(1)
    except AttributeError as e:
        print(type(v).__name__, "AttributeError", e)
    except StopIteration:
        print(type(v).__name__, "stopped")

again = L([1])
print(walk(again))
L.__iter__ = lambda self: iter(["own"])
print(walk(again), list(again))
del L.__iter__
print(walk(again))


for v in [D(a=1), C("ab"), DD(int, a=1), OD(a=1), Q([1], 3), L([2]), St({3})]:
    made = []
    for i in range(2):
        r = v.copy()
        made.append(("copy", type(r).__name__, sorted(r)))
        try:
            r = v.fromkeys("xy", 0)
            made.append(("fromkeys", type(r).__name__, sorted(r)))
        except (AttributeError, NotImplementedError) as e:
            made.append(type(e).__name__)
    print(type(v).__name__, made)

for v in [L([1]), St({1}), D(a=1), C("a"), DD(int, a=1), Q([1], 4), OD(a=1), bytearray(b"x")]:
    v.__init__()
    print(type(v).__name__, v, getattr(v, "maxlen", None), getattr(v, "default_factory", None))
