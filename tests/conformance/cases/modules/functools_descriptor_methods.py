# partialmethod and singledispatchmethod bind as CPython's descriptors do; cmp_to_key keys of separate calls compare.
import functools


class Cell:
    def __init__(self):
        self.alive = False

    def set_state(self, state, *, note=""):
        self.alive = bool(state)
        return note

    set_alive = functools.partialmethod(set_state, True)
    set_dead = functools.partialmethod(set_state, False, note="dead")
    again = functools.partialmethod(set_alive, note="again")

    @classmethod
    def build(cls, size):
        return (cls.__name__, size)

    small = functools.partialmethod(build, 1)

    @staticmethod
    def plain(a, b):
        return a - b

    minus_one = functools.partialmethod(plain, b=1)


c = Cell()
print(repr(c.set_alive()), c.alive, repr(c.set_dead()), c.alive, c.again(), c.alive)
print(Cell.small(), c.small(), c.minus_one(5), Cell.minus_one(7))
print(type(Cell.set_alive).__name__, type(c.set_alive).__name__, Cell.set_alive(c), c.alive)
print(repr(functools.partialmethod(Cell.set_state, 1, note="x")).startswith("functools.partialmethod(<function Cell.set_state"))
for bad in (lambda: functools.partialmethod(3), lambda: functools.partialmethod()):
    try:
        bad()
    except TypeError as e:
        print("TypeError", e)


class Negator:
    @functools.singledispatchmethod
    def neg(self, arg):
        raise NotImplementedError(f"Cannot negate {type(arg).__name__}")

    @neg.register
    def _(self, arg: int):
        return -arg

    @neg.register
    def _(self, arg: bool):
        return not arg

    @neg.register(str)
    def _(self, arg):
        return arg[::-1]

    @functools.singledispatchmethod
    @classmethod
    def make(cls, arg):
        return ("base", cls.__name__)

    @make.register
    @classmethod
    def _(cls, arg: int):
        return ("int", cls.__name__)


n = Negator()
print(n.neg(5), n.neg(True), n.neg("abc"), Negator.make(1), n.make("x"), n.neg.__name__)
try:
    n.neg(1.5)
except NotImplementedError as e:
    print("NotImplementedError", e)

up = functools.cmp_to_key(lambda a, b: a - b)
down = functools.cmp_to_key(lambda a, b: b - a)
print(up(1) < down(2), down(1) < up(2), up(1) == up(1), up(2) >= down(3))
print(sorted([3, 1, 2], key=up), sorted([3, 1, 2], key=down), up(4).obj)
for bad in (lambda: up(1) < 3, lambda: {up(1)}):
    try:
        bad()
    except TypeError as e:
        print("TypeError", str(e).replace("functools.", ""))
