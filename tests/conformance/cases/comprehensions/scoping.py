# The iteration variable stays inside; enclosing locals are seen as free variables; a walrus
# binds in the enclosing scope.
x = 5
print([x for x in range(3)], x)
print([y := i * 2 for i in range(3)], y)
try:
    print(i)
except NameError as e:
    print(e)


def closure_cell_kept():
    x = 1
    h = lambda: x
    r = [x for x in range(4)]
    return h(), r, x


print(closure_cell_kept())


def running_total():
    tot = 0
    res = [tot := tot + v for v in range(5)]
    return res, tot


print(running_total())


def nested_free():
    q = 3

    def inner():
        return [[q * m for m in range(2)] for _ in range(2)]

    return inner()


print(nested_free())
# Each lambda shares the comprehension's one cell for `i`.
fs = [lambda: i for i in range(3)]
print([fn() for fn in fs])
# The first iterable is evaluated outside: it sees the outer `i`, later clauses the inner one.
i = 2
print([i for i in range(i) for i in range(i + 1)])
print([i for i in range(3) for i in range(i)])
print(i)


def failing_leaves_nothing():
    k = "kept"
    try:
        [1 // (k - 2) for k in range(5)]
    except ZeroDivisionError as e:
        print(e)
    return k


print(failing_leaves_nothing())
