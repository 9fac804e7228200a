class Doubled(int):
    def __new__(cls, v):
        return super().__new__(cls, v * 2)


n = Doubled(3)
print(n, repr(n), type(n).__name__, isinstance(n, int), n + 1, type(n + 1).__name__, 1 + n)
print(n * 2, n // 4, n % 4, -n, ~n, abs(Doubled(-1)), n ** 2, pow(n, 2, 5), divmod(n, 4))
print(n == 6, n < 7, hash(n) == hash(6), {6: "six"}[n], {n: 1}, f"{n:04d}", format(n, "x"), str(n))
print(int(n), float(n), [10, 20, 30, 40, 50, 60, 70][n], range(n), "ab" * Doubled(1), round(n))
print(sorted([Doubled(2), 1, Doubled(1)]), max(n, 5), sum([n, n]), n.bit_length(), n.real)


class Meters(float):
    def __repr__(self):
        return f"{float(self)}m"


m = Meters(2.5)
print(m, str(m), repr(m), f"{m}", f"{m:.2f}", m * 2, type(m * 2).__name__, m.is_integer())
print(int(m), round(m), m > 2, [m], m == 2.5)


class Word(str):
    def shout(self):
        return self.upper() + "!"

    def __repr__(self):
        return "Word(" + str.__repr__(self) + ")"


w = Word("hi")
print(w, str(w), repr(w), [w], w.shout(), w + "x", type(w + "x").__name__, w * 2, len(w), w[0])
print(w == "hi", "h" in w, {"hi": 1}[w], f"[{w:>5}]", f"{w!r}", "-".join([w, w]), w.startswith("h"))
print(sorted(w), list(w), w.split("i"), type(w.upper()).__name__, "%s!" % w, int(Word("12")) + 1)


class Label(str):
    def __new__(cls, text, level):
        self = super().__new__(cls, text.upper())
        self.level = level
        return self


lab = Label("warn", 2)
print(lab, lab.level, lab.lower(), lab == "WARN", hash(lab) == hash("WARN"))


class Blob(bytes):
    pass


b = Blob(b"ab")
print(b, str(b), b.decode(), len(b), b[0], b + b"c", type(b + b"c").__name__, b == b"ab")


class Z(complex):
    pass


z = Z(1, 2)
print(z, z.real, z.imag, z * 2, abs(Z(3, 4)), z.conjugate(), complex(z))


class Age(int):
    def __str__(self):
        return f"{int(self)} years"


a = Age(30)
print(a, str(a), repr(a), f"{a}", f"{a:>4}", format(a), a + 1)


from enum import Enum


class Code(int):
    def double(self):
        return self * 2


class Status(Code, Enum):
    OK = 200
    MISSING = 404


print(Status.OK, Status(404), Status.OK == 200, isinstance(Status.OK, int), Status.OK.double())
print(Status.OK + 1, [m.name for m in Status], hash(Status.OK) == hash(200))


class Strict(int):
    def __init__(self, v):
        super().__init__(v)


for attempt in [lambda: Strict(3), lambda: int.__init__(Code(1), 5), lambda: Code.__init__(Code(2), 5)]:
    try:
        print(attempt())
    except TypeError as e:
        print("TypeError:", e)

# Methods and operators of builtin values take subclass values where they take the type.
print(Word("h") in "hi", "abc".count(Word("b")), "a-b".split(Word("-")), b"ab".startswith(Blob(b"a")))
print(b"abc".find(Blob(b"c")), "x" + Word("y"), Word("b") in ["b"], "abc".index(Word("c")))
