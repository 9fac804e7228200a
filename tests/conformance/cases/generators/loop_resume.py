# Generators stopped inside loops: each step continues the innermost loop, and once it ends the
# statements around it run on as they would after any loop.
import sys


def nested(rows):
    for row in rows:
        for x in row:
            if x < 0:
                break
            yield x
        else:
            yield "row done"
        yield ("after", row)
    yield "end"


print(list(nested([[1, 2], [3, -1, 4], []])))


def loop_then_return():
    n = 0
    while n < 3:
        yield n
        n += 1
    else:
        yield "else"
    for x in range(5):
        if x == 2:
            return ("returned", x)
        yield x


g = loop_then_return()
print(list(g))
try:
    next(g)
except StopIteration as e:
    print("stop", e.value)
g = loop_then_return()
items = []
while True:
    try:
        items.append(next(g))
    except StopIteration as e:
        items.append(e.value)
        break
print(items)


def raises_out_of_loop():
    try:
        for x in range(4):
            yield 10 // (2 - x)
    except ZeroDivisionError as e:
        yield ("caught", str(e), sys.exc_info()[0].__name__)
    finally:
        yield "finally"
    yield "after try"


print(list(raises_out_of_loop()))


def loop_in_handler():
    try:
        raise KeyError("k")
    except KeyError:
        for x in range(3):
            yield (x, repr(sys.exc_info()[1]))
    yield sys.exc_info()


print(list(loop_in_handler()))


def handler_in_loop():
    for x in range(3):
        try:
            if x == 1:
                raise ValueError(x)
            yield ("body", x)
        except ValueError as e:
            yield ("handler", repr(sys.exc_info()[1]))
        yield ("no active", sys.exc_info()[0])


print(list(handler_in_loop()))


def loop_in_finally():
    try:
        yield "try"
    finally:
        for x in range(2):
            yield ("finally", x)
    yield "done"


print(list(loop_in_finally()))


class Manager:
    def __enter__(self):
        print("enter")
        return self

    def __exit__(self, *exc):
        print("exit", exc[0])
        return False


def loop_in_with():
    with Manager():
        for x in range(3):
            yield x
        yield "last in with"
    yield "after with"


print(list(loop_in_with()))


def sent_values():
    total = 0
    for x in range(100):
        got = yield total
        if got is None:
            break
        total += got
    yield ("total", total)
    while True:
        got = yield "again"
        if got == "stop":
            return total


g = sent_values()
print(next(g), g.send(1), g.send(2), g.send(3), g.send(None), next(g), g.send(7))
try:
    g.send("stop")
except StopIteration as e:
    print("returned", e.value)


def thrown_inside():
    for x in range(3):
        try:
            yield x
        except ValueError:
            yield "caught"
    yield "end"


g = thrown_inside()
print(next(g), g.throw(ValueError), next(g), next(g), next(g))
g = thrown_inside()
print(next(g), next(g))
try:
    g.throw(KeyError("out"))
except KeyError as e:
    print("raised", e)
print(list(g))


def failing_iterable():
    def source():
        yield 1
        raise RuntimeError("source failed")

    try:
        for x in source():
            yield x
    except RuntimeError as e:
        yield ("caught", str(e))


print(list(failing_iterable()))


def deep_loops():
    for a in range(2):
        while True:
            for b in range(2):
                yield (a, b)
            break
        yield ("a done", a)


print(list(deep_loops()))

