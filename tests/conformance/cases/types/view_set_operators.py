# Keys and items views as sets: their operators take any iterable on either side and give a
# set; equality and ordering by content; values views compare by identity only.
d = {1: 2, 3: 4}


def show(f):
    try:
        r = f()
        print(type(r).__name__, r)
    except Exception as e:
        print(type(e).__name__, e)


for f in [
    lambda: d.keys() & {1},
    lambda: d.keys() & [1, 3],
    lambda: d.keys() | (9,),
    lambda: d.keys() - [1],
    lambda: d.keys() ^ (1, 7),
    lambda: [1, 5] - d.keys(),
    lambda: range(3) & d.keys(),
    lambda: (x for x in [3, 8]) | d.keys(),
    lambda: frozenset({1, 6}) - d.keys(),
    lambda: d.items() & [(1, 2)],
    lambda: [(1, 2), (5, 5)] - d.items(),
    lambda: d.items() ^ {(1, 2), 3},
    lambda: d.keys() & d.values(),
    lambda: d.keys() & 5,
    lambda: 5 - d.keys(),
    lambda: d.keys() & [[1]],
    lambda: d.values() & {1},
    lambda: [d.keys() == {1, 3}, d.keys() == [1, 3], d.items() == {(1, 2), (3, 4)}],
    lambda: [d.keys() <= {1, 3, 5}, d.keys() < {1, 3}, d.items() >= {(1, 2)}],
    lambda: [d.keys() == {3: 0, 1: 0}.keys(), d.items() == {3: 4, 1: 2}.items()],
    lambda: d.keys() < [1, 2],
    lambda: [[1] in d.keys(), ([1], 2) in d.items(), [1] in d.values()],
    lambda: [1] in {1},
    lambda: d.values() == d.values(),
]:
    show(f)
k = d.keys()
k &= {1}
print(type(k).__name__, k, d)
