# A StopIteration raised by the function a map or filter calls ends it as CPython's C iterators
# end: `yield from` takes its value, next() raises it, list() stops.
def f(x):
    if x == 2:
        raise StopIteration(444)
    return x


def delegating(make):
    r = yield from make()
    yield ("value", r)


print(list(delegating(lambda: map(f, [1, 2, 3]))))
print(list(delegating(lambda: map(lambda x, y: f(x), [1, 2, 3], [1, 2, 3]))))
print(list(delegating(lambda: filter(f, [1, 2, 3]))))
print(list(delegating(lambda: map(f, [3, 2]))))


def stepped():
    x = 0
    r = yield from map(f, [1, 2, 3])
    print("returned", r, x)
    yield "end"


it = stepped()
print(next(it), next(it))
m = map(f, [1, 2, 3])
print(next(m))
try:
    next(m)
except StopIteration as e:
    print("stopped", e.value)
print(list(map(f, [1, 2, 3])), list(filter(f, [1, 2, 3])))
