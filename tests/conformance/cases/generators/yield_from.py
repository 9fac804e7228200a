# yield from: delegation of next, send, throw and close, return values, any iterable.
def inner(tag):
    got = []
    try:
        while len(got) < 2:
            got.append((yield f"{tag} wants"))
    finally:
        print(tag, "inner finally")
    return got


def outer():
    first = yield from inner("a")
    print("first", first)
    second = yield from inner("b")
    print("second", second)
    rest = yield from [10, 20]
    print("rest", rest)
    yield from "xy"
    yield from range(2)
    yield from {"k": 1}
    return "outer done"


o = outer()
print(o.__next__(), o.send(1), o.send(2))
print(o.send(3), o.send(4))
print([o.__next__() for _ in range(6)])
try:
    o.__next__()
except StopIteration as e:
    print("returned", e.value)


def catching_inner():
    try:
        yield 1
    except ValueError as e:
        yield f"inner caught {e}"
    yield 3


def delegating():
    try:
        yield from catching_inner()
        yield "after inner"
    except KeyError as e:
        yield f"outer caught {e!r}"


d = delegating()
print(d.__next__(), d.throw(ValueError("v")), d.throw(KeyError("k")))


def raising_inner():
    yield 1
    raise ValueError("from inner")


def handling_outer():
    try:
        yield from raising_inner()
    except ValueError as e:
        yield f"handled {e}"


print(list(handling_outer()))


def immediate():
    return 7
    yield


def takes_immediate():
    v = yield from immediate()
    yield v


print(list(takes_immediate()))


def close_order():
    try:
        yield from inner("c")
    finally:
        print("outer finally")


c = close_order()
c.__next__()
c.close()


def over_list():
    try:
        yield from [1, 2, 3]
    finally:
        print("list delegation closed")


l = over_list()
print(l.__next__())
l.close()
print("closed cleanly")


class StopLike(StopIteration):
    pass


def raises_stop_subclass():
    yield 1
    raise StopLike(5)


def wraps_stop_subclass():
    try:
        r = yield from raises_stop_subclass()
        yield ("returned", r)
    except RuntimeError as e:
        yield ("runtime", str(e))


print(list(wraps_stop_subclass()))


def chain(*iterables):
    for it in iterables:
        yield from it


print(list(chain([1, 2], (3,), (x * 10 for x in range(2)), chain("ab", []))))


def send_to_list():
    yield from [1, 2]


s = send_to_list()
s.__next__()
try:
    s.send("value")
except AttributeError as e:
    print("AttributeError", e)
