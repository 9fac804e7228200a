# sum, any, all, min, max and sorted called on a generator expression alone, inside functions:
# the order of side effects, early exit of any/all (nothing runs after the item that decides),
# errors raised midway and their types, StopIteration inside the element, nested expressions,
# names the expression hides, and a consumer stepping the expression again through itself.
seen = []


def note(x):
    seen.append(x)
    return x


class Box:
    def __init__(self, v):
        self.v = v

    def __add__(self, other):
        return Box(self.v + (other.v if isinstance(other, Box) else other))

    __radd__ = __add__

    def __lt__(self, other):
        seen.append(("lt", self.v, other.v))
        return self.v < other.v

    def __bool__(self):
        seen.append(("bool", self.v))
        return self.v > 2

    def __repr__(self):
        return f"Box({self.v})"


def run():
    x = "outer"
    rows = [[1, 2], [3], [], [4, 5, 6]]
    print(sum(note(x) * 2 for row in rows for x in row if x % 2), x)
    print(any(note(x) > 2 for row in rows for x in row), seen)
    print(all(note(x) < 3 for x in range(10)), seen)
    print(max(note(len(r)) for r in rows), min(str(x) for r in rows for x in r))
    print(sorted(-x for row in rows for x in row), sum(x for x in ()), any(x for x in ()))
    print(sum(Box(i) for i in range(4)), max(Box(i) for i in (3, 1, 2)), seen[-3:])
    print(any(Box(i) for i in range(5)), all(Box(i) for i in (5, 1, 9)), seen[-4:])
    print(sum(sum(y for y in range(x)) for x in range(5)), max(max(r, default=0) for r in rows))
    for consume in (sum, any, all, min, max, sorted):
        try:
            print(consume(1 // (x - 2) for x in range(4)))
        except ZeroDivisionError as e:
            print(consume.__name__, "ZeroDivisionError", e)
        try:
            print(consume(x for x in 5))
        except TypeError as e:
            print(consume.__name__, "TypeError", e)
        try:
            print(consume(next(iter(())) for x in range(3)))
        except RuntimeError as e:
            print(consume.__name__, "RuntimeError", e, type(e.__cause__).__name__)
    try:
        print(max(x for x in []))
    except ValueError as e:
        print("ValueError", e)
    try:
        print(sum(x for x in ["a", "b"]))
    except TypeError as e:
        print("TypeError", e)
    try:
        print(sorted(x for x in [1, "a"]))
    except TypeError as e:
        print("TypeError", e)
    it = iter(range(6))
    print(sum(x for x in it if x != 3), list(it))
    it = iter(range(6))
    print(any(x == 2 for x in it), list(it))


run()
seen.clear()


class K:
    values = [3, 1, 2]
    biggest = max(v for v in values)
    ordered = sorted(v * 2 for v in values)


print(K.biggest, K.ordered)
