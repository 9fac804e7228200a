# Every consumer of iterables steps user iterators and the __getitem__ sequence protocol.
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)
class It:
    def __init__(self, *xs): self.xs = list(xs)
    def __iter__(self): return self
    def __next__(self):
        if not self.xs: raise StopIteration
        return self.xs.pop(0)
class Seq:
    def __len__(self): return 3
    def __getitem__(self, i):
        if i >= 3: raise IndexError
        return "abc"[i]
show(lambda: "-".join(It("a", "b")))
show(lambda: dict(It(("a", 1), ("b", 2))))
show(lambda: (max(It(3, 9, 2)), min(It(3, 9, 2)), any(It(0, 1)), all(It(1, 0))))
l = [0]; l.extend(It(1, 2)); print(l)
s = set(); s.update(It(1, 2)); print(s)
show(lambda: list(reversed(Seq())))
show(lambda: sorted(Seq(), reverse=True))
show(lambda: bytes(It(65, 66)))
show(lambda: bytearray(It(65, 66)))
show(lambda: frozenset(It(1, 1)))
show(lambda: sum(It(1, 2, 3), 10))
show(lambda: "".join(Seq()))
show(lambda: [1, 2] + list(It(3)))
show(lambda: {**dict(It(("k", 1)))})
show(lambda: print(*It(1, 2), sep=","))
def f(*a): return a
show(lambda: f(*It(1, 2), *Seq()))
show(lambda: "b" in Seq())
show(lambda: tuple(It()))
class Rev:
    def __reversed__(self):
        return [3, 2, 1]
show(lambda: reversed(Rev()))
show(lambda: reversed(It(1)))
show(lambda: list(zip(It(1, 2), Seq())))
show(lambda: list(enumerate(It("x", "y"))))
show(lambda: list(map(str, It(1, 2))))
show(lambda: list(filter(None, It(0, 1, 2))))
show(lambda: dict.fromkeys(It(1, 2)))
show(lambda: list(iter(It(1))))
show(lambda: next(It(5)))
