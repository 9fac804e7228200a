# Default reprs name the object's address, which is its id in hexadecimal.
import functools
import hashlib
import io


def shown(x, owner=None):
    print(repr(x).replace(hex(id(x if owner is None else owner)), "ADDR"))


class A:
    def f(self):
        pass


def outer():
    def inner():
        pass

    return inner


def gen():
    yield 1


def genexp():
    return (x for x in [])


async def coro():
    pass


for x in [A.f, lambda: 0, outer(), gen(), (x for x in []), genexp(), A()]:
    shown(x)
for x in [iter([]), iter(()), iter(range(3)), iter({}), reversed({}), reversed([]), iter(""),
          filter(None, []), map(len, []), zip(), enumerate([])]:
    shown(x)
for x in [memoryview(b""), io.StringIO(), property(), hashlib.sha256(), functools.lru_cache(len),
          functools.singledispatch(len), functools.singledispatch(A)]:
    shown(x)
items = []
shown(items.append, items)
c = coro()
shown(c)
c.close()

for x in [gen(), (x for x in []), genexp(), coro()]:
    print(x.__name__, x.__qualname__)
    x.close()
