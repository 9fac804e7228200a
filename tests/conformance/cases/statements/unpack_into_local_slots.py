# Unpacking into target lists of plain local names: slots in order and out of order, numbers
# and objects replacing each other in the slots, the value's own name among the targets,
# repeated targets, the length errors of tuples, lists and loop items, and loop items that are
# tuples an iterator makes again at each step.


def in_and_out_of_order(t):
    a, b, c = t
    first = (a, b, c)
    c, a, b = t
    return first, (a, b, c)


def objects_and_numbers():
    out = []
    a, b = 1, 2
    for value in [('x', [1]), (3, 4.5), ([2], None), (5, 6), ({'k': 1}, 'y')]:
        a, b = value
        out.append((a, b))
        b, a = [a, b]
        out.append((a, b))
    return out


def own_name_among_targets():
    t = ('left', 'right')
    t, u = t
    xs = [[1, 2], 3]
    xs, n = xs
    ys = ['kept', 'other']
    a, ys = ys
    return t, u, xs, n, a, ys


def repeated_targets():
    a, a = 1, 2
    b, c, b = [3, 4, 5]
    return a, b, c


def unbound_source():
    try:
        a, b = late
    except UnboundLocalError as error:
        print(type(error).__name__, error)
    late = (1, 2)
    a, b = late
    return a, b


def length_errors():
    for value in [(1, 2, 3), [1], (), [1, 2, 3, 4], 'abc', 'ab']:
        try:
            a, b = value
            print('ok', a, b)
        except ValueError as error:
            print(type(error).__name__, error)
    try:
        for a, b in [(1, 2), [3, 4], (5, 6, 7)]:
            print(a, b)
    except ValueError as error:
        print(type(error).__name__, error)
    try:
        for a, b in [(1, 2), 8]:
            print(a, b)
    except TypeError as error:
        print(type(error).__name__, error)


def loop_targets():
    out = []
    for k, v in enumerate(['p', 'q']):
        out.append((k, v))
    for v, k in [(1, 'a'), [2, 'b']]:
        out.append((k, v))
    for k, v in {'x': 1, 'y': 2}.items():
        out.append((k, v))
    pairs = enumerate('abc')
    first = next(pairs)
    for k, v in pairs:
        out.append((k, v, first))
    kept = []
    for k, v in zip('xy', [[1], [2]]):
        kept.append((k, v))
    for pair in enumerate([5, 6]):
        kept.append(pair)
    return out, kept


print(in_and_out_of_order((1, 2, 3)), in_and_out_of_order([4, 5, 6]))
print(objects_and_numbers())
print(own_name_among_targets())
print(repeated_targets())
print(unbound_source())
length_errors()
print(loop_targets())
