# Expressions of several operators over locals, module variables, attributes and literals, on
# the values where int and float arithmetic take their other rules: 64-bit overflow, zero and
# negative operands, signed zeros, non-finite floats, mixed kinds, and operands that are not
# numbers (user classes, int and float subclasses, bools, strings).
import math


class P:
    def __init__(self, x, y):
        self.x = x
        self.y = y


class V:
    def __init__(self, v):
        self.v = v

    def __add__(self, o):
        return V(self.v + (o.v if isinstance(o, V) else o))

    def __radd__(self, o):
        return V(o + self.v)

    def __mul__(self, o):
        return V(self.v * (o.v if isinstance(o, V) else o))

    __rmul__ = __mul__

    def __neg__(self):
        return V(-self.v)

    def __repr__(self):
        return f"V({self.v!r})"


class I(int):
    def __add__(self, o):
        return "I.add"


class F(float):
    def __mul__(self, o):
        return 1000.5


def show(f, *args):
    try:
        r = f(*args)
    except Exception as e:
        r = f"{type(e).__name__}: {e}"
    return r if not isinstance(r, float) else repr(r)


def s0(a, b, c):
    return a + b * c


def s1(a, b, c):
    return (a - b) * (a + b) - c


def s2(a, b, c):
    return -a + -b * +c


def s3(a, b, c):
    return ~a ^ b & c | 1


def s4(a, b, c):
    return a // b + a % b


def s5(a, b, c):
    return (a / b) ** 2 + c


def s6(a, b, c):
    return a ** 2 + b ** 2 + c ** 3


def s7(a, b, c):
    return (a << 3) + (b >> 1) - c


def s8(a, b, c):
    return a * b * c * a * b * c


def s9(a, b, c):
    return (a + 1) / (b - 1) - c // 2


def s10(a, b, c):
    return -(a * b) % (c - 0.5)


def s11(a, b, c):
    return a * -1 + b * -0.0


SHAPES = [s0, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11]


def shapes(a, b, c):
    return [show(f, a, b, c) for f in SHAPES]


values = [0, 1, -1, 2, -7, 3, 0.0, -0.0, 0.5, -2.5, 1e308, -1e-320, math.inf, -math.inf,
          math.nan, 2**31, 3037000500, 2**62, 2**63 - 1, -(2**63), 2**53 + 1, True]
for a in values:
    for b in (0, -3, -0.0, 2.5, 2**62, math.inf):
        print(a, b, shapes(a, b, 3 if b else -0.25))

for odd in [V(2), I(5), "ab", None, [1]]:
    print(shapes(odd, 2, 3), shapes(2, odd, 3), shapes(2, 3, odd))


def floats(a, b):
    return a * b + 1, b * a - 1, a + b * 2, -a - b, (a - 1) / (b + 1)


print(floats(F(1.5), 2), floats(2, F(1.5)), floats(F(0.5), F(-2.0)))


def t0(p, q):
    return (p.x - q.x) ** 2 + (p.y - q.y) ** 2


def t1(p, q):
    return p.x * q.y - p.y * q.x


def t2(p, q):
    return -p.x / q.y + 1


def attributes(p, q):
    return [show(f, p, q) for f in (t0, t1, t2)]


points = [P(1, 2), P(0.5, -0.0), P(0, 0), P(2**40, 3), P(1e200, 1e200), P(V(1), 2)]
for p in points:
    print([attributes(p, q) for q in points])

# Comparisons of trees, as values and as tests: ints against floats exactly, beyond 2^53 too.
def compared(a, b):
    out = [a + 0 < b * 1, a * 1 <= b + 0, a - 0 == b * 1, a + 0 != b - 0, a * 1 > -b * -1,
           a + 0 >= b + 0]
    if a * 2 < b * 2:
        out.append("lt")
    while a - 1 > b * 1 and len(out) < 9:
        out.append("gt")
        a = a - 1
    return out


edges = [-0.0, 1.5, 2**53, 2.0**53, 2**53 + 1, 2**53 + 2.0, -(2**53) - 1, 9.223372036854776e18,
         math.nan, V(1)]
for a in edges:
    print(a, [show(compared, a, b) for b in edges])

# Names shared with nested functions (cells, and free variables in the nested ones) and their
# attributes as operands.
def cells(a, b, p):
    def bump():
        nonlocal a
        a = a * 2 if isinstance(a, int) and a < 1000 else V(1)
    out = []
    for i in range(4):
        out.append(show(lambda: (a * i - b) ** 2 + p.x * p.y - a))
        out.append([show(lambda: a * x + b - p.x / 2) for x in range(2)])
        out.append((a + i) * (b - p.y) if not isinstance(a, V) else "V")
        bump()
    return out


print(cells(3, 0.5, P(2, -1.5)), cells(999, 2**62, P(0.0, 1)))

# Module variables as operands, rebound between evaluations.
g, h = 3, 4
for k in range(6):
    print(g * h + k, (g - k) * (h + k) // 3, -g ** 2 + h % (k + 1), g / (h - 4 + k) if k else 0)
    g, h = (g * 2**20, h + 0.5) if k % 2 else (-g, h * 3)

# A tree failing in the middle of a loop.
def divide(xs):
    out = []
    for x in xs:
        out.append((x + 1) * 2 // (x - 2))
    return out


print(show(divide, [0, 1, 2, 3]), show(divide, [5, 2.5, -1]))
