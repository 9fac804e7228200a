# Generator expressions stepped item by item: nested clauses resume where they stopped, and
# next, send, throw and close reach the suspended element.
g = (x * y for x in range(4) if x % 2 for y in range(x) if y)
print(list(g), list(g))

g = ((a, b) for a in "ab" for b in [1, 2, 3])
print(next(g), next(g), next(g), next(g))
g.close()
print(list(g))

g = (1 / x for x in [1, 0, 2])
print(next(g))
try:
    next(g)
except ZeroDivisionError as e:
    print("ZeroDivisionError", e)
print(list(g))

g = (x for x in range(3))
print(g.send(None), g.send(5))
try:
    g.throw(KeyError("k"))
except KeyError as e:
    print("KeyError", e)
print(list(g))

g = (x for x in range(3))
print(next(g))
try:
    g.throw(StopIteration)
except RuntimeError as e:
    print("RuntimeError", e, type(e.__cause__).__name__)

g = (next(g) for x in range(3))
try:
    next(g)
except ValueError as e:
    print("ValueError", e)

it = iter([1, 2, 3])
g = (x for x in it)
print(next(g), list(it), list(g))

def handled():
    try:
        raise ValueError("a")
    except ValueError:
        return list(str(x) for x in range(2))

print(handled())
print(sum(x for x in range(10) for y in range(2)), any(x > 5 for x in range(10)),
      all(x < 5 for x in range(10)), "".join(str(i) for i in range(5)))

rows = [[1, 2], [], [3]]
g = (v for row in rows for v in row)
print(next(g))
rows.append([4, 5])
print(list(g))

def stop_inside():
    raise StopIteration

try:
    list(stop_inside() for _ in range(2))
except RuntimeError as e:
    print("RuntimeError", e)
