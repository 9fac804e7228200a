# for loops over ranges in function bodies: steps, bounds near the 64-bit edge, wide bounds,
# the loop name rebound in the body, break and else, and the range kept by the loop.
def walk(r):
    out = []
    for i in r:
        out.append(i)
        i = -100
    else:
        out.append('done')
    return out


BIG = 2 ** 63
for r in [range(5), range(2, 11, 3), range(10, 0, -4), range(0), range(3, 3), range(5, 0),
          range(BIG - 3, BIG - 1), range(-BIG, -BIG + 2), range(BIG - 2, BIG + 1),
          range(BIG - 5, BIG - 1, 2), range(-BIG + 3, -BIG, -2), range(2 ** 70, 2 ** 70 + 3)]:
    print(walk(r))


def first_even(n):
    for k in range(1, n, 1):
        if k % 2 == 0:
            break
    else:
        return None
    return k


print(first_even(1), first_even(2), first_even(9))


def nested_sum(n):
    total = 0
    for i in range(n):
        for j in range(i, -1, -1):
            total += i * j
            if j == 1:
                continue
    return total, i, j


print(nested_sum(6))


def items(xs):
    t = tuple(xs)
    out = []
    for i in range(-len(xs), len(xs)):
        out.append((xs[i], t[i], xs[i] * t[-1 - i]))
    return out


print(items([3, 1.5, -2]))
