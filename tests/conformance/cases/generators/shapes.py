# A yield suspends every statement shape and resumes exactly where it stopped.
def shapes():
    a, (b, c) = (yield "tuple"), ((yield "b"), (yield "c"))
    print("targets", a, b, c)
    for i in range(2):
        yield ("loop", i)
    else:
        yield "loop else"
    n = 0
    while n < 2:
        n += 1
        try:
            yield ("try", n)
            if n == 2:
                raise KeyError(n)
        except KeyError as k:
            yield ("except", repr(k))
        else:
            yield "else"
        finally:
            yield ("finally", n)
    d = {"k": (yield "dict value")}
    print("dict", d)
    if (yield "test"):
        yield "then"
    else:
        yield "otherwise"
    x = [(yield "in list"), 2]
    print("list", x)
    yield f"f-string {(yield 'inner')}"


g = shapes()
out = [g.__next__()]
for sent in [1, 2, 3, None, None, None, None, None, None, None, None, None, None, "v",
             True, None, 9, None, "fs", None]:
    try:
        out.append(g.send(sent))
    except StopIteration:
        out.append("stop")
        break
for item in out:
    print(item)


def nested_same_name():
    for i in range(2):
        for i in range(3):
            yield i
        yield ("outer", i)


print(list(nested_same_name()))


def live_list():
    items = [1, 2]
    for x in items:
        if x < 4:
            items.append(x + 2)
        yield x


print(list(live_list()))


def finally_with_pending():
    try:
        raise ValueError("pending")
    finally:
        yield "in finally"


h = finally_with_pending()
print(h.__next__())
try:
    h.__next__()
except ValueError as err:
    print("kept", err)


def lam_gen():
    return (lambda: (yield 5))()


print(list(lam_gen()))
