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


# Both methods are bound before the enter method is called: a property's getter or a
# descriptor's __get__ runs then, and its failure leaves the manager unentered.
class Getters:
    @property
    def __enter__(self):
        print("get enter")
        return lambda: print("enter") or 1

    @property
    def __exit__(self):
        print("get exit")
        return lambda *a: print("exit", a[0]) or False


with Getters() as got:
    print("body", got)


class Noisy:
    def __get__(self, obj, owner):
        print("noisy get", owner.__name__)
        return lambda *a: print("noisy call", len(a))


class Described:
    __enter__ = Noisy()
    __exit__ = Noisy()


with Described():
    print("body")


class ExitGetterFails:
    def __enter__(self):
        print("never entered")

    @property
    def __exit__(self):
        raise LookupError("no exit")


try:
    with ExitGetterFails():
        print("never run")
except LookupError as exc:
    print(type(exc).__name__, exc)


class AsyncGetters:
    @property
    def __aenter__(self):
        print("get aenter")

        async def enter():
            print("aenter")

        return enter

    @property
    def __aexit__(self):
        print("get aexit")

        async def leave(*a):
            print("aexit")

        return leave


async def getters():
    async with AsyncGetters():
        print("async body")


asyncio.run(getters())


# A generator stopped inside a with block exits by the method bound as it entered.
class Held:
    def __enter__(self):
        print("Held enter")

    def __exit__(self, *a):
        print("old exit")


def stepped():
    with Held():
        yield 1
    with Getters():
        yield 2


steps = stepped()
next(steps)
Held.__exit__ = lambda self, *a: print("new exit")
next(steps)
print("between")
next(steps, None)
