# itertools and sorted read their arguments in CPython's order: combinations' r before the
# iterable is walked (its sign after), product's repeat before its iterables, none of which
# is walked when repeat is 0, and sorted's keywords after its iterable is gathered.
import itertools as it


def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)


class Walked:
    def __iter__(self):
        print("  walked")
        return iter("ab")

    def __repr__(self):
        return "Walked()"


for name in ["combinations", "combinations_with_replacement"]:
    fn = getattr(it, name)
    for r in [None, 1.5, "2", 2**64, -1, True]:
        show(f"{name}(5, {r!r})", lambda: list(fn(5, r)))
        show(f"{name}(Walked(), {r!r})", lambda: list(fn(Walked(), r)))
for args, repeat in [((5,), 0), ((5, "x"), 0), ((Walked(),), 0), ((Walked(),), 1), ((5,), -1),
                     ((), 0), ((Walked(), Walked()), 2)]:
    show(f"product{args!r} repeat={repeat}", lambda: list(it.product(*args, repeat=repeat)))
for kw in [{"reverse": "x"}, {"reverse": None}, {"foo": 1}, {"key": 1}, {"reverse": 2.5}]:
    for iterable in [5, None, Walked()]:
        show(f"sorted({type(iterable).__name__}, **{kw!r})", lambda: sorted(iterable, **kw))
show("sorted(gen, reverse=1)", lambda: sorted((x for x in [2, 3, 1]), reverse=1))
