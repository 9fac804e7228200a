# A with statement looks its manager's __enter__ and __exit__ up on the class once, before the
# enter runs: an exit replaced by the enter or the body still leaves by the old one, the next
# with sees the new one; an exit on the instance only is never used; missing methods name the
# manager's type.
import asyncio


class Swap:
    def __enter__(self):
        type(self).__exit__ = lambda *a: print("new exit") or False
        return self

    def __exit__(self, *a):
        print("old exit")
        return False


with Swap():
    pass
with Swap():
    pass


class Body:
    def __enter__(self):
        return self

    def __exit__(self, kind, value, tb):
        print("first exit", kind.__name__ if kind else None)
        return True


with Body():
    Body.__exit__ = lambda *a: print("second exit") or False
    raise KeyError("k")
with Body():
    pass


class OnlyInstance:
    def __init__(self):
        self.__enter__ = lambda: 1
        self.__exit__ = lambda *a: None


class NoExit:
    def __enter__(self):
        print("entered")


class Base:
    def __exit__(self, *a):
        print("base exit", a[0])


class Derived(Base):
    def __enter__(self):
        return "derived"


for make in (OnlyInstance, NoExit, lambda: 42):
    try:
        with make():
            print("never")
    except TypeError as exc:
        print(exc)
with Derived() as got:
    print(got)


class Async:
    async def __aenter__(self):
        type(self).__aexit__ = Async.replaced
        return "in"

    async def __aexit__(self, *a):
        print("old aexit")

    async def replaced(self, *a):
        print("new aexit")


async def main():
    async with Async() as v:
        print(v)
    async with Async():
        pass
    try:
        async with Swap():
            pass
    except TypeError as exc:
        print(exc)


asyncio.run(main())
