# async with and async for drive the async methods of user classes to completion.
class Resource:
    def __init__(self, name):
        self.name = name
    async def __aenter__(self):
        print("aenter", self.name)
        return self
    async def __aexit__(self, kind, value, tb):
        print("aexit", self.name, kind)
        return False

class Ticker:
    def __init__(self, n):
        self.n = n
    def __aiter__(self):
        return self
    async def __anext__(self):
        if self.n == 0:
            raise StopAsyncIteration
        self.n -= 1
        return self.n

async def main():
    async with Resource("r") as r:
        print("inside", r.name)
    async for t in Ticker(3):
        print("tick", t)
    try:
        async with Resource("failing"):
            raise KeyError("k")
    except KeyError as e:
        print("caught", e)
    return "main done"

c = main()
try:
    c.send(None)
except StopIteration as e:
    print(e.value)
