# Instances standing in for numbers: conversion dunders, divmod, pow and __index__ wherever an
# integer is taken.
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)
class N:
    def __abs__(self): return "abs"
    def __int__(self): return 7
    def __float__(self): return 2.5
    def __index__(self): return 3
    def __round__(self, *a): return ("round", a)
    def __divmod__(self, o): return ("divmod", o)
    def __rdivmod__(self, o): return ("rdivmod", o)
    def __pow__(self, o, m=None): return ("pow", o, m)
    def __rpow__(self, o): return ("rpow", o)
    def __complex__(self): return 1j
    def __trunc__(self): return 9
n = N()
show(lambda: abs(n))
show(lambda: int(n))
show(lambda: float(n))
show(lambda: round(n))
show(lambda: round(n, 2))
show(lambda: divmod(n, 1))
show(lambda: divmod(1, n))
show(lambda: pow(n, 2))
show(lambda: pow(2, n))
show(lambda: n ** 2)
show(lambda: complex(n))
show(lambda: [1,2,3,4,5][n:])
show(lambda: [1,2,3,4,5][:n])
show(lambda: "abcdef"[1:n])
show(lambda: bytes(n))
show(lambda: list(range(10))[::n])
show(lambda: (1,2,3,4)[n])
show(lambda: bytearray(b'abcd')[n])
show(lambda: oct(n))
show(lambda: "ab" * n)
show(lambda: [0] * n)
class P: pass
show(lambda: abs(P()))
show(lambda: int(P()))
show(lambda: float(P()))
show(lambda: round(P()))
show(lambda: divmod(P(), 1))
show(lambda: [1][P():])


class Wrong:
    def __int__(self):
        return "s"

    def __float__(self):
        return 1

    def __complex__(self):
        return 1

    def __bytes__(self):
        return "s"


class Truncs:
    def __trunc__(self):
        return 4


class Floats:
    def __float__(self):
        return 1.5


for f in (int, float, complex, bytes):
    show(lambda: f(Wrong()))
show(lambda: (int(Truncs()), complex(Floats()), round(N(), None)))
show(lambda: int(Floats()))
show(lambda: divmod(P(), P()))
show(lambda: pow(n, 2, 5))
show(lambda: pow(P(), 2, 5))
show(lambda: pow(2, P(), 5))
