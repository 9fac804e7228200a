# super() in subclasses of builtin types reaches the builtin type's methods.
class I(int):
    def __add__(self, o):
        return I(super().__add__(o))

    def __repr__(self):
        return "I(" + super().__repr__() + ")"

    def __eq__(self, o):
        return super().__eq__(o)

    __hash__ = int.__hash__


print(I(2) + 3, I(2) == 2, hash(I(5)), super(I, I(3)).__add__(4))


class L(list):
    def __init__(self, *a):
        super().__init__(*a)
        self.extra = 1

    def append(self, x):
        super().append(x * 2)

    def __getitem__(self, i):
        return super().__getitem__(i)

    def __setitem__(self, i, v):
        super().__setitem__(i, v + 1)

    def __len__(self):
        return super().__len__() + 100

    def __repr__(self):
        return "L" + super().__repr__()


l = L([1, 2])
l.append(5)
l[0] = 10
print(l, l[2], l[0:2], len(l), l.extra, super(L, l).__len__(), l == [11, 2, 10])


class D(dict):
    def __getitem__(self, k):
        return super().__getitem__(k.lower())

    def __setitem__(self, k, v):
        super().__setitem__(k.lower(), v)

    def __contains__(self, k):
        return super().__contains__(k.lower())

    def __repr__(self):
        return "D(" + super().__repr__() + ")"


d = D()
d["A"] = 1
print(d["a"], "A" in d, d, d.get("a"), super(D, d).get("a"))


class S(str):
    def __new__(cls, v):
        return super().__new__(cls, v.upper())

    def upper(self):
        return "x" + super().upper()

    def __eq__(self, o):
        return super().__eq__(o.upper() if isinstance(o, str) else o)

    __hash__ = str.__hash__


s = S("ab")
print(s, s.upper(), s == "ab", super(S, s).__len__())


class F(float):
    def __str__(self):
        return "F" + super().__str__()

    def __mul__(self, o):
        return F(super().__mul__(o))


print(str(F(1.5)), F(2.0) * 3, type(F(2.0) * 3).__name__)


class T(tuple):
    def __new__(cls, *a):
        return super().__new__(cls, a)

    def __getitem__(self, i):
        return super().__getitem__(i) * 10


print(T(1, 2)[1], T(1, 2))
