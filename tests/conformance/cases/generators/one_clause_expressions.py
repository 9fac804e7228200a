# Generator expressions of a single clause, stepped by for loops, builtins and next(): plain,
# unpacking, attribute and item targets, several conditions, a walrus reaching the enclosing
# function, StopIteration raised by the element, and a generator closed midway.
class Box:
    pass


def shapes():
    box, cells = Box(), [0]
    pairs = [(1, "a"), (2, "b"), (3, "c")]
    out = [
        list(x * x for x in range(6) if x % 2 if x > 1),
        list(f"{k}{v}" for k, v in pairs),
        list(box.v for box.v in "xyz"),
        list(cells[0] for cells[0] in (7, 8)),
        sum(n for n in range(10) if n != 3),
    ]
    last = None
    out.append(list((last := x) for x in range(4)))
    out.append(last)
    out.append((box.v, cells))
    return out


for row in shapes():
    print(row)

it = iter([1])
try:
    print(list(next(it) for _ in range(3)))
except RuntimeError as e:
    print("RuntimeError", e, type(e.__cause__).__name__)

g = (1 // x for x in (1, 0, 2))
print(next(g))
try:
    next(g)
except ZeroDivisionError as e:
    print("ZeroDivisionError", e)
print(list(g))

g = (x for x in range(5))
print(next(g), next(g))
g.close()
print(list(g))


def outer(n):
    return [tuple(n * i + j for j in range(3)) for i in range(2)]


print(outer(10))
