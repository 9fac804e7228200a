# sum, min, max, all, any, reduce, countOf and indexOf over ranges, lists and tuples of one
# kind and of mixed kinds: overflow into big ints, floats meeting ints, NaNs, bools, start
# values, and lists changed by the code a reduction runs.
import functools
import operator

nan = float("nan")
big = 2**63 - 1


def attempt(text, thunk):
    try:
        print(text, "->", repr(thunk()))
    except Exception as e:
        print(text, "->", type(e).__name__, e)


for text, thunk in [
    ("sum(range(10**6))", lambda: sum(range(10**6))),
    ("sum(range(-5, 50, 7), 100)", lambda: sum(range(-5, 50, 7), 100)),
    ("sum([big, big, -big])", lambda: sum([big, big, -big])),
    ("sum((big, 1), -2)", lambda: sum((big, 1), -2)),
    ("sum([1, 2.5, 3])", lambda: sum([1, 2.5, 3])),
    ("sum([0.1] * 10)", lambda: sum([0.1] * 10)),
    ("sum([1e308, 1e308, -1e308])", lambda: sum([1e308, 1e308, -1e308])),
    ("sum([0.5, 1, True, 2**70])", lambda: sum([0.5, 1, True, 2**70])),
    ("sum([True, True, 3])", lambda: sum([True, True, 3])),
    ("sum([1, 2], 0.5)", lambda: sum([1, 2], 0.5)),
    ("sum([-0.0, -0.0], -0.0)", lambda: sum([-0.0, -0.0], -0.0)),
    ("sum([[1], [2]], [])", lambda: sum([[1], [2]], [])),
    ("sum([1, 'a'])", lambda: sum([1, "a"])),
    ("sum([1j, 2, 0.5])", lambda: sum([1j, 2, 0.5])),
    ("min([3, 1, 2])", lambda: min([3, 1, 2])),
    ("max((3, 9, 9, 2))", lambda: max((3, 9, 9, 2))),
    ("max(range(10, 0, -3))", lambda: max(range(10, 0, -3))),
    ("min([2.5, 1, 0.5, True])", lambda: min([2.5, 1, 0.5, True])),
    ("max([1, True, 1.0])", lambda: max([1, True, 1.0])),
    ("min([1.0, 1, True])", lambda: min([1.0, 1, True])),
    ("max([nan, 1.0, 2.0])", lambda: max([nan, 1.0, 2.0])),
    ("max([1.0, nan, 2.0])", lambda: max([1.0, nan, 2.0])),
    ("min([3.0, nan, 1.0])", lambda: min([3.0, nan, 1.0])),
    ("max([2**70, 5, 2**80, 7])", lambda: max([2**70, 5, 2**80, 7])),
    ("min(['b', 'a', 'é', 'c'])", lambda: min(["b", "a", "é", "c"])),
    ("max(['b', 'a', 'é', 'c'])", lambda: max(["b", "a", "é", "c"])),
    ("max([1, 'a'])", lambda: max([1, "a"])),
    ("min([[2], [1, 5]])", lambda: min([[2], [1, 5]])),
    ("max([3, 1], key=lambda v: -v)", lambda: max([3, 1], key=lambda v: -v)),
    ("min([], default='none')", lambda: min([], default="none")),
    ("max(range(0))", lambda: max(range(0))),
    ("min(4, 2.0, 3)", lambda: min(4, 2.0, 3)),
    ("all(range(1, 100))", lambda: all(range(1, 100))),
    ("all([1, 2.0, -0.0])", lambda: all([1, 2.0, -0.0])),
    ("any([0, 0.0, False, '', None])", lambda: any([0, 0.0, False, "", None])),
    ("any((0, nan))", lambda: any((0, nan))),
    ("all([True, [0], 'x'])", lambda: all([True, [0], "x"])),
    ("countOf([1, 1.0, True, '1', 2], 1)", lambda: operator.countOf([1, 1.0, True, "1", 2], 1)),
    ("countOf(range(100), 7.0)", lambda: operator.countOf(range(100), 7.0)),
    ("countOf([nan, nan], nan)", lambda: operator.countOf([nan, nan], nan)),
    ("indexOf((5, 6, 7), 7)", lambda: operator.indexOf((5, 6, 7), 7)),
    ("indexOf([0, 2**70, 1], 2**70)", lambda: operator.indexOf([0, 2**70, 1], 2**70)),
    ("indexOf(range(5), 9)", lambda: operator.indexOf(range(5), 9)),
    ("reduce(add, range(1, 6))", lambda: functools.reduce(operator.add, range(1, 6))),
    ("reduce(add, [], 7)", lambda: functools.reduce(operator.add, [], 7)),
    ("reduce(add, ())", lambda: functools.reduce(operator.add, ())),
    ("reduce(mul, (1, 2.0, 3), 2)", lambda: functools.reduce(operator.mul, (1, 2.0, 3), 2)),
    ("list(range(5, -5, -3))", lambda: list(range(5, -5, -3))),
    ("tuple(range(3))", lambda: tuple(range(3))),
    ("-1 in iter([3, -1])", lambda: -1 in iter([3, -1])),
    ("2.0 in iter(range(5))", lambda: 2.0 in iter(range(5))),
]:
    attempt(text, thunk)

# A reduction reads a list as it is when it takes each item.
grown = [1, 2, 3]


def grow(a, b):
    if len(grown) < 6:
        grown.append(b * 10)
    return a + b


print(functools.reduce(grow, grown), grown)

shrunk = [5, 4, 3, 2, 1]


class Shrinking:
    def __init__(self, v):
        self.v = v

    def __gt__(self, other):
        if shrunk:
            shrunk.pop()
        return self.v > other.v


items = [Shrinking(v) for v in [1, 5, 2, 8, 3]]
print(max(items).v, shrunk)
