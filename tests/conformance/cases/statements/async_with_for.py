class AM:
    def __init__(self, name, suppress=False): self.name = name; self.suppress = suppress
    async def __aenter__(self):
        print("aenter", self.name)
        return self.name.upper()
    async def __aexit__(self, t, v, tb):
        print("aexit", self.name, t.__name__ if t else None)
        return self.suppress
class AI:
    def __init__(self, n): self.i = 0; self.n = n
    def __aiter__(self): return self
    async def __anext__(self):
        self.i += 1
        if self.i > self.n: raise StopAsyncIteration
        return self.i
class NoNext:
    def __aiter__(self): return 5
class Bad:
    def __aiter__(self): raise KeyError("aiter")
def gen():
    yield "g1"
    yield "g2"
async def main():
    async with AM("a") as a, AM("b", suppress=True) as b:
        print("body", a, b)
        raise ValueError("swallowed")
    async for x in AI(3):
        print("item", x)
        if x == 2: break
    else:
        print("never")
    for obj in [[1], NoNext(), Bad()]:
        try:
            async for x in obj: print(x)
        except Exception as e: print(type(e).__name__, e)
    try:
        async with 5: pass
    except TypeError as e: print(e)
    return "done"
c = main()
try: c.send(None)
except StopIteration as s: print("returned", s.value)
def g():
    with AMS("in generator"):
        yield 1
        yield 2
class AMS:
    def __init__(self, n): self.n = n
    def __enter__(self): print("enter", self.n)
    def __exit__(self, *a): print("exit", self.n, a[0])
it = g()
print(it.__next__())
print(it.__next__())
it.close()
print(list(g()))
