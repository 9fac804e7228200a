# Calls of values that no name or attribute gives (items, results of calls, lambdas written in
# place) and of instances: a __call__ function of the class runs with the instance first, with
# keywords and defaults; a changed, removed or non-function __call__ is followed.


class Scale:
    def __init__(self, k):
        self.k = k

    def __call__(self, u, add=0):
        return u * self.k + add


class Gen:
    def __call__(self, n):
        yield from range(n)


class Nothing:
    pass


def make(k):
    return Scale(k)


def main():
    fs = [Scale(2), Scale(3), len, make]
    table = {"s": Scale(10)}
    for i in range(3):
        print(fs[0](i), fs[1](i, add=1), fs[2]("ab" * i), fs[3](i)(1), table["s"](u=i))
        print(make(i)(2, 3), (lambda x, y=1: x - y)(i), list(Gen()(i)), [f for f in fs][0](i))
    s = Scale(5)
    print(s(1), s(u=2))
    Scale.__call__ = lambda self, u, add=0: ("lambda", u, add)
    print(s(1), fs[0](2, add=3))
    Scale.__call__ = staticmethod(lambda u, add=0: ("static", u))
    print(s(4))
    del Scale.__call__
    for bad in (s, Nothing(), 3):
        try:
            bad(1)
        except TypeError as e:
            print("TypeError", e)
    try:
        fs[0](1, 2, 3)
    except TypeError as e:
        print("TypeError", e)


main()
