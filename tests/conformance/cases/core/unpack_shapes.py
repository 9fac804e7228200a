# Unpacking of exact-length tuples and lists into locals, attributes, items and nested
# targets; stores that change the list being unpacked; iterators and the length errors.


class Box:
    pass


def locals_from_list():
    xs = [1, 2, 3]
    a, b, c = xs
    xs, y, z = xs
    return a, b, c, xs, y, z


def nested_in_loop():
    pairs = [((1.0, [2, 3]), 'p'), ((4.0, [5, 6]), 'q')]
    out = []
    for ((m, [vx, vy]), name) in pairs:
        out.append((m, vx, vy, name))
    for (m, v), name in pairs:
        v[0] += 10
        out.append((m, v, name))
    return out


def list_changed_by_store():
    xs = [1, 2, 3]
    xs[2], xs[0], c = xs
    ys = [1, 2]
    ys[1], b = ys
    box = Box()
    zs = [7, 8]
    box.first, zs[1] = zs
    return xs, c, ys, b, box.first, zs


def from_iterators():
    a, b, c = iter(range(3))
    d, e = (i * i for i in range(2))
    it = iter([1, 2, 3, 4])
    try:
        x, y, z = it
    except ValueError as error:
        print('iter:', error, list(it))
    (f, g), h = zip('ab', 'cd')
    return a, b, c, d, e, f, g, h


def many_targets():
    t = tuple(range(20))
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, u = t
    first, *mid, last = t
    return a + u, s, first, len(mid), last


print(locals_from_list())
print(nested_in_loop())
print(list_changed_by_store())
print(from_iterators())
print(many_targets())
for value in [(1, 2), [1, 2, 3, 4], (1,), 'ab', 5, None, [[1, 2], [3]]]:
    try:
        (a, b), c = value, 0
        print('ok', a, b, c)
    except (TypeError, ValueError) as error:
        print(type(error).__name__, error)
for value in [(1, 2), [1], iter([1, 2, 3])]:
    try:
        a, b, c = value
    except ValueError as error:
        print(type(error).__name__, error)
