# Slices read and stored inside function bodies and generators: the bounds in order, __index__
# bounds, errors of bad bounds, containers of their own __getitem__ and __setitem__ seeing the
# slice object, and text of several code-point widths.
trace = []


class Ix:
    def __init__(self, n):
        self.n = n

    def __index__(self):
        trace.append(self.n)
        return self.n


def at(v):
    trace.append(v)
    return v


class Box:
    def __getitem__(self, k):
        return ("get", k.start, k.stop, k.step)

    def __setitem__(self, k, v):
        trace.append(("set", k.start, k.stop, k.step, v))


def reads():
    xs = list(range(10))
    t = tuple(xs)
    s = "aé€𝄞bcd"
    out = [xs[at(1):at(8):at(2)], t[Ix(2):Ix(-1)], s[1:5], s[::-1], s[Ix(1)::2], xs[::-1][:3],
           t[:], t[:] is t, s[:] is s, xs[True:], "ascii"[1:3], Box()[1:2], Box()[::]]
    for bad in [lambda: xs[::0], lambda: t["a":], lambda: s[:1.5], lambda: xs[:Box()]]:
        try:
            bad()
        except (TypeError, ValueError) as e:
            out.append(f"{type(e).__name__}: {e}")
    return out


def stores():
    xs = list(range(8))
    xs[at(1):at(3)] = [at("a")]
    xs[::Ix(3)] = "xyz"
    xs[Ix(-2):] = (9, 9, 9)
    b = Box()
    b[1:2:3] = 4
    try:
        xs[::2] = [1]
    except ValueError as e:
        trace.append(str(e))
    try:
        xs[1:2] = 3
    except TypeError as e:
        trace.append(str(e))
    return xs


def windows(xs, k):
    for i in range(len(xs) - k + 1):
        yield xs[i:i + k]


print(reads())
print(stores())
print(list(windows("abcdef", 3)), list(windows(list(range(5)), 4)))
print(trace)
