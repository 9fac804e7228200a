# Bodies whose yields are statements of their own, at the body's level and inside if, while and
# for: each step continues exactly where the last one stopped.
def loops(n):
    i = 0
    while i < n:
        if i % 2:
            yield ("odd", i)
        else:
            yield ("even", i)
            if i == 2:
                i += 1
                continue
        i += 1
    else:
        yield "while else"
    for j in range(3):
        for k in "ab":
            if j == 1 and k == "b":
                break
            yield (j, k)
        else:
            yield ("inner else", j)
    for j in []:
        yield "never"
    else:
        yield "empty else"
    return "done"


g = loops(5)
items = []
while True:
    try:
        items.append(next(g))
    except StopIteration as stop:
        items.append(("returned", stop.value))
        break
print(items)


def received():
    total = 0
    while True:
        x = yield total
        if x is None:
            return total
        a, b = yield ("pair", x)
        total += a * b
        total += yield ("added", total)


r = received()
print(r.send(None), r.send(3), r.send((4, 5)), r.send(2), r.send(7), r.send((1, 1)), r.send(0))
try:
    r.send(None)
except StopIteration as stop:
    print("total", stop.value)


def thrown():
    for i in range(3):
        while True:
            yield i
            print("after yield", i)
            break


t = thrown()
print(next(t), next(t))
try:
    t.throw(KeyError("k"))
except KeyError as e:
    print("raised out", repr(e))
print(list(t))


def inner():
    try:
        x = yield 1
        print("inner got", x)
        yield 2
    finally:
        print("inner finally")
    return "inner value"


def outer():
    v = yield from inner()
    print("outer got", v)
    yield from [10, 20]
    w = yield from range(0)
    print("empty", w)


o = outer()
print(next(o), o.send("s"), next(o), next(o))
print(list(o))
o = outer()
print(next(o))
o.close()
print("closed")
o = outer()
next(o)
try:
    o.throw(ValueError("into inner"))
except ValueError as e:
    print("through", e)
o = outer()
for _ in range(3):
    next(o)
try:
    o.send(5)
except AttributeError as e:
    print(e)


class Tree:
    def __init__(self, left, value, right):
        self.left, self.value, self.right = left, value, right

    def __iter__(self):
        if self.left:
            yield from self.left
        yield self.value
        if self.right:
            yield from self.right


tree = Tree(Tree(None, 1, Tree(None, 2, None)), 3, Tree(None, 4, None))
print(list(tree), sum(tree))


def stop_inside():
    yield 1
    raise StopIteration("leaks")


try:
    list(stop_inside())
except RuntimeError as e:
    print(type(e).__name__, e, repr(e.__cause__))


def unbound():
    yield 0
    total += yield 1


u = unbound()
next(u)
try:
    next(u)
except UnboundLocalError as e:
    print("unbound", e)


def reenter():
    yield me.send(None)


me = reenter()
try:
    next(me)
except ValueError as e:
    print(e)


def failing_iterable():
    yield "start"
    for x in 5:
        yield x


f = failing_iterable()
print(next(f))
try:
    next(f)
except TypeError as e:
    print(e)
print(list(f))


def kept_dropped():
    yield from inner()


k = kept_dropped()
next(k)
del k
print("dropped")


def pipeline(n):
    for x in range(n):
        if x % 3:
            yield x * x


def evens(it):
    for x in it:
        if x % 2 == 0:
            yield x


print(sum(evens(pipeline(30))), list(zip(pipeline(6), evens(pipeline(9)))))
