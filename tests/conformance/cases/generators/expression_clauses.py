# Generator expressions' clauses and elements: closures over the enclosing function, class bodies,
# several clauses with conditions, a failure inside an element.
k = 3
a = list(x * k for x in range(10) if x % 2 if x > 2)
b = list((x, y) for x in range(4) for y in range(x) if y)
def f(n):
    m = 2
    g = (i * m for i in range(n) if i % 3)
    h = sum(j for j in g)
    nested = [list(c for c in row if c) for row in [[0, 1], [2, 0, 3]]]
    return h, nested, tuple(x + y for x in range(3) for y in (x, x * m))
class C:
    vals = [1, 2, 3]
    doubled = list(v * 2 for v in vals)
print(a, b, f(20), C.doubled)
def err():
    return list(1 / x for x in (1, 0))
try:
    err()
except ZeroDivisionError as e:
    print("zde", e)
