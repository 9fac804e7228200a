# Frames of every size: many locals and cells, deep recursion through frames larger than a
# block of the frame stack, generators and closures made inside such frames, and frames left by
# an exception at any depth.


def wide(n, a=1, b=2):
    c0 = c1 = c2 = c3 = c4 = c5 = c6 = c7 = c8 = c9 = n
    d0, d1, d2, d3, d4, d5, d6, d7, d8, d9 = range(n, n + 10)
    if n == 0:
        return c0 + d9 + a + b
    total = wide(n - 1, b=a) + c9 + d0

    def inner():
        return c5 + d5

    gen = (x + c1 for x in (d1, d2))
    return total + inner() + sum(gen)


print(wide(300))


def cells(n):
    box = [n]

    def get():
        return box[0] + n

    if n == 0:
        return get()
    return cells(n - 1) + get()


print(cells(200))


def failing(n):
    a, b, c, d, e, f, g, h, i, j, k = range(11)
    if n == 0:
        raise ValueError("bottom")
    return failing(n - 1) + k


for depth in (0, 5, 250):
    try:
        failing(depth)
    except ValueError as e:
        print(depth, e)
print(wide(3), cells(3))


def empty():
    pass


def recurse_empty(n):
    return empty() if n == 0 else recurse_empty(n - 1)


print(recurse_empty(50), wide(1))
