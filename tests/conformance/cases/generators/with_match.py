# Yields inside with blocks and match statements suspend and resume like any other.
class Managed:
    def __init__(self, name):
        self.name = name

    def __enter__(self):
        print("enter", self.name)
        return self.name

    def __exit__(self, kind, value, tb):
        print("exit", self.name, kind.__name__ if kind else None)
        return False


def in_with():
    with Managed("a") as a, Managed("b") as b:
        yield a
        yield b


g = in_with()
print(g.__next__(), g.__next__())
g.close()


def handled_in_with():
    with Managed("c"):
        try:
            yield 1
        except ValueError:
            yield "handled"


h = handled_in_with()
h.__next__()
print(h.throw(ValueError))
h.close()


def matcher():
    while True:
        match (yield "ready"):
            case int(n) if n > 0:
                yield ("positive", n)
            case [x, y]:
                yield ("pair", x, y)
            case {"key": value}:
                yield ("mapping", value)
            case _:
                yield "other"


m = matcher()
m.__next__()
for sent in [5, [1, 2], {"key": "v"}, None]:
    print(m.send(sent))
    m.__next__()
