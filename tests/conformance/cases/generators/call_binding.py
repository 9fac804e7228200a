# Calls of generator functions: positional arguments bound into the generator's frame, the
# defaults after them, and every other call bound as any function's call, with its errors.
def gen(a, b=10, c=20):
    yield a
    yield b
    yield c


class Box:
    def __init__(self, n):
        self.n = n

    def items(self, k, step=1):
        for i in range(0, self.n, step):
            yield k, i


def attempt(label, call):
    try:
        print(label, list(call()))
    except Exception as e:
        print(label, type(e).__name__, e)


attempt("all", lambda: gen(1, 2, 3))
attempt("defaults", lambda: gen(1))
attempt("keyword", lambda: gen(1, c=5))
attempt("too few", lambda: gen())
attempt("too many", lambda: gen(1, 2, 3, 4))
attempt("unknown keyword", lambda: gen(1, d=2))
attempt("method", lambda: Box(3).items("k"))
attempt("method step", lambda: Box(5).items("s", 2))
attempt("method too few", lambda: Box(2).items())
attempt("method too many", lambda: Box(2).items(1, 2, 3))


def fails():
    raise KeyError("argument")


attempt("failing argument", lambda: gen(1, fails()))
attempt("after the failure", lambda: gen(4, 5))


# The defaults are read once the arguments are in; the function called is the one read first.
def change_defaults():
    gen.__defaults__ = (7, 8)
    return 0


attempt("defaults changed", lambda: gen(change_defaults()))
original = gen


def rebind():
    global gen

    def gen(*args):
        yield "rebound"

    return 1


attempt("rebound meanwhile", lambda: gen(rebind(), 2, 3))
attempt("rebound after", lambda: gen(1))
gen = original

# A lambda whose body yields, a parameter kept in a cell, a star parameter.
attempt("lambda", lambda: (lambda x: (yield x))(9))


def in_cell(x):
    def read():
        return x

    yield read()


attempt("cell", lambda: in_cell(5))


def star(*xs):
    yield from xs


attempt("star", lambda: star(1, 2))

# The name a generator carries is its function's at the call.
g1 = gen(1)
gen.__qualname__ = "renamed"
g2 = gen(1)
gen.__qualname__ = "gen"
g3 = gen(1)
print(g1.__qualname__, g2.__qualname__, g3.__qualname__)
