# __hash__ and __eq__ of instances as dict keys and set elements.
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


class Key:
    hashes = 0

    def __init__(self, k):
        self.k = k

    def __hash__(self):
        Key.hashes += 1
        return hash(self.k)

    def __eq__(self, other):
        return isinstance(other, Key) and self.k == other.k

    def __repr__(self):
        return f"Key({self.k!r})"


d = {Key("a"): 1, Key("b"): 2}
show(lambda: (d[Key("a")], Key("b") in d, Key("c") in d, d.get(Key("c"), "none")))
show(lambda: d[Key("c")])
d[Key("a")] = 10
show(lambda: (len(d), d))
show(lambda: {Key(1), Key(1), Key(2)})
show(lambda: hash(Key(1)) == hash(1))


class MinusOne:
    def __hash__(self):
        return -1


show(lambda: hash(MinusOne()))


class Big:
    def __hash__(self):
        return 2**70


show(lambda: hash(Big()) == hash(2**70))


class BadHash:
    def __hash__(self):
        return "x"


show(lambda: hash(BadHash()))
show(lambda: {BadHash(): 1})


class EqOnly:
    def __eq__(self, other):
        return True


class EqChild(EqOnly):
    pass


class NoneHash:
    __hash__ = None


class Restored(EqOnly):
    def __hash__(self):
        return 7


show(lambda: hash(EqOnly()))
show(lambda: hash(EqChild()))
show(lambda: hash(NoneHash()))
show(lambda: {EqOnly()})
show(lambda: hash(Restored()))
show(lambda: hash((1, Restored())) == hash((1, 7)))
show(lambda: hash((1, EqOnly())))


# An instance equal to an int key with the same hash finds it and replaces its value.
class LikeOne:
    def __hash__(self):
        return 1

    def __eq__(self, other):
        return other == 1


d = {1: "a"}
d[LikeOne()] = "b"
show(lambda: d)
show(lambda: (LikeOne() in {1}, {1: "x"}[LikeOne()], LikeOne() in {2}))


# Identity before __eq__ in lookups.
class Refuses:
    def __hash__(self):
        return 3

    def __eq__(self, other):
        return False


r = Refuses()
show(lambda: (r in {r}, r in {r: 1}, Refuses() in {r}, {r: 1}[r]))


# Plain instances hash by identity and are distinct keys.
class Plain:
    pass


p, q = Plain(), Plain()
show(lambda: (len({p, q, p}), {p: 1}[p], hash(p) == hash(p)))
show(lambda: {p: 1}.get(q, "missing"))
