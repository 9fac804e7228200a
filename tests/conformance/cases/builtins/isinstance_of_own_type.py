# Every value is an instance of its own type, the types of generators, coroutines and dict
# views among them, and of no other builtin type of that family.


def gen():
    yield 1


async def coroutine():
    pass


async def agen():
    yield 1


made = coroutine()
values = [gen(), made, agen(), {}.keys(), {}.values(), {}.items(),
          iter([]), iter({}), map(len, []), range(2), slice(1), memoryview(b"")]
for v in values:
    others = [type(w).__name__ for w in values if type(w) is not type(v) and isinstance(v, type(w))]
    print(type(v).__name__, isinstance(v, type(v)), isinstance(v, (int, type(v))), others)
made.close()
