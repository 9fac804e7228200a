# The protocol's refusals, with CPython's types and texts.
def gen():
    yield 1
    yield 2


def running():
    yield me.__next__()


me = running()
try:
    me.__next__()
except ValueError as e:
    print("ValueError", e)
try:
    me.__next__()
except StopIteration:
    print("it ended with the error")


def sends_to_self():
    yield me2.send(None)


me2 = sends_to_self()
try:
    me2.send(None)
except ValueError as e:
    print("ValueError", e)


def stop_inside():
    yield 1
    next_item = iter_like.__next__()
    yield next_item


iter_like = gen()
iter_like.__next__()
iter_like.__next__()
s = stop_inside()
print(s.__next__())
try:
    s.__next__()
except RuntimeError as e:
    print("RuntimeError", e, type(e.__cause__).__name__)


def for_over_stopping():
    for x in range(3):
        if x == 1:
            raise StopIteration("explicit")
        yield x


try:
    print(list(for_over_stopping()))
except RuntimeError as e:
    print("RuntimeError", e)


def failing():
    yield 1
    raise KeyError("body")


f = failing()
print(f.__next__())
try:
    f.__next__()
except KeyError as e:
    print("KeyError", e)
try:
    f.__next__()
except StopIteration as e:
    print("after failure: StopIteration", e.args)

g = gen()
print(list(g), list(g))
try:
    g.__next__()
except StopIteration as e:
    print("exhausted", e.value)
