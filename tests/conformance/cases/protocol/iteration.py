# __iter__/__next__, the __getitem__ sequence protocol, membership and item access.
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


class Countdown:
    def __init__(self, n):
        self.n = n

    def __iter__(self):
        return self

    def __next__(self):
        if self.n <= 0:
            raise StopIteration
        self.n -= 1
        return self.n


show(lambda: list(Countdown(3)))
show(lambda: [x * 2 for x in Countdown(3)])
show(lambda: (tuple(Countdown(2)), set(Countdown(3)), sorted(Countdown(3)), sum(Countdown(4))))
show(lambda: {k: 0 for k in Countdown(2)})
a, b, c = Countdown(3)
print(a, b, c)
first, *rest = Countdown(4)
print(first, rest)
show(lambda: [*Countdown(2), *Countdown(1)])
show(lambda: "-".join([str(x) for x in Countdown(3)]))
it = Countdown(5)
for x in it:
    if x == 3:
        break
show(lambda: list(it))


class Stops:
    def __iter__(self):
        return self

    def __next__(self):
        raise StopIteration("done")


show(lambda: list(Stops()))


class Container:
    def __init__(self, items):
        self.items = items

    def __iter__(self):
        return Countdown(len(self.items))


show(lambda: list(Container("abc")))


class NonIterator:
    def __iter__(self):
        return [1, 2]


class NoNext:
    def __iter__(self):
        return Plain()


class Plain:
    pass


show(lambda: list(NonIterator()))
show(lambda: list(NoNext()))
show(lambda: list(Plain()))
show(lambda: [x for x in Plain()])
show(lambda: 1 in Plain())


def loop_plain():
    for x in Plain():
        pass


show(loop_plain)


class Squares:
    def __getitem__(self, i):
        if i >= 4:
            raise IndexError(i)
        return i * i


show(lambda: (list(Squares()), 9 in Squares(), 5 in Squares(), Squares()[2]))


class StopsByStopIteration:
    def __getitem__(self, i):
        if i == 2:
            raise StopIteration
        return i


show(lambda: list(StopsByStopIteration()))


class FailsInGetitem:
    def __getitem__(self, i):
        raise KeyError(i)


show(lambda: list(FailsInGetitem()))


# Membership: __contains__ reduced to a bool; iteration stops at the first match.
class Has:
    def __contains__(self, x):
        return x % 2 and "odd"


show(lambda: (3 in Has(), 4 in Has(), 4 not in Has()))
seen = []


class Noisy:
    def __init__(self):
        self.i = 0

    def __iter__(self):
        return self

    def __next__(self):
        self.i += 1
        seen.append(self.i)
        if self.i > 5:
            raise StopIteration
        return self.i


show(lambda: 2 in Noisy())
print(seen)


# Item protocol.
class Store:
    def __init__(self):
        self.data = {}

    def __getitem__(self, key):
        return ("get", key)

    def __setitem__(self, key, value):
        self.data[repr(key)] = value

    def __delitem__(self, key):
        print("del", key)
        return "ignored"


s = Store()
show(lambda: (s[1], s[-1], s[1:3], s[1, 2], s[::2]))
s["k"] = "v"
s[1:2] = "slice"
print(s.data)
del s["k"]
s.data["'n'"] = 0
s["n"] += (5,)
print(s.data)
show(lambda: Plain()[0])


def assign_plain():
    Plain()[0] = 1


def delete_plain():
    del Plain()[0]


show(assign_plain)
show(delete_plain)


class Index:
    def __init__(self, i):
        self.i = i

    def __index__(self):
        return self.i


xs = [10, 20, 30]
show(lambda: (xs[Index(1)], "abc"[Index(-1)], (1, 2)[Index(0)], range(10)[Index(3)]))
xs[Index(0)] = 99
del xs[Index(2)]
print(xs)
show(lambda: (list(range(Index(3))), hex(Index(255)), bin(Index(2)), [1, 2] * Index(2)))
show(lambda: xs[Plain()])


class BadIndex:
    def __index__(self):
        return "1"


show(lambda: xs[BadIndex()])


class Disabled(Squares):
    __iter__ = None


show(lambda: list(Disabled()))
show(lambda: Disabled()[1])
show(lambda: 1 in Disabled())
