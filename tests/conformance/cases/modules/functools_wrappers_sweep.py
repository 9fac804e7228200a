# wraps, the caches, singledispatch under a dotted annotation, cached_property, partial and copies of slotted and self-copying instances, against the host.

import functools, copy, collections.abc


def deco(f):
    @functools.wraps(f)
    def inner(*a, **k):
        return f(*a, **k)
    return inner


@deco
def greet(name: str) -> str:
    "Say hi."
    return 'hi ' + name


@functools.lru_cache(maxsize=None)
def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)


@functools.cache
def sq(x):
    return x * x


@functools.singledispatch
def kind(x):
    return 'other'


@kind.register
def _(x: collections.abc.Sequence):
    return 'sequence'


@kind.register
def _(x: dict):
    return 'dict'


class Slotted:
    __slots__ = ('a', 'b')

    def __init__(self):
        self.a = [1]
        self.b = 2


class WithCopy:
    def __init__(self, v):
        self.v = v

    def __copy__(self):
        return WithCopy(self.v + 1)

    def __deepcopy__(self, memo):
        return WithCopy(self.v + 100)


class Cached:
    @functools.cached_property
    def val(self):
        return 7


def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)


show("greet('bob')", lambda: (greet('bob')))
show('greet.__name__', lambda: (greet.__name__))
show('greet.__doc__', lambda: (greet.__doc__))
show("greet.__wrapped__('x')", lambda: (greet.__wrapped__('x')))
show('greet.__annotations__', lambda: (greet.__annotations__))
show('greet.__qualname__', lambda: (greet.__qualname__))
show('fib(30)', lambda: (fib(30)))
show('fib.cache_info()', lambda: (fib.cache_info()))
show('sq(3), sq(3), sq.cache_info()', lambda: (sq(3), sq(3), sq.cache_info()))
show('copy.deepcopy(Slotted()).a', lambda: (copy.deepcopy(Slotted()).a))
show('copy.copy(WithCopy(1)).v', lambda: (copy.copy(WithCopy(1)).v))
show('copy.deepcopy(WithCopy(1)).v', lambda: (copy.deepcopy(WithCopy(1)).v))
show('copy.deepcopy([WithCopy(1)])[0].v', lambda: (copy.deepcopy([WithCopy(1)])[0].v))
show('Cached().val', lambda: (Cached().val))
show('type(Cached.val).__name__', lambda: (type(Cached.val).__name__))
show("functools.partial(print, sep='-').keywords", lambda: (functools.partial(print, sep='-').keywords))
show("functools.partial(int, '10', base=2)()", lambda: (functools.partial(int, '10', base=2)()))
show("functools.partial(int, '10')(base=8)", lambda: (functools.partial(int, '10')(base=8)))
show("repr(functools.partial(int, '10', base=2))", lambda: (repr(functools.partial(int, '10', base=2))))
show('functools.reduce(lambda acc, x: acc + [x], [1, 2], [])', lambda: (functools.reduce(lambda acc, x: acc + [x], [1, 2], [])))
show('functools.WRAPPER_ASSIGNMENTS', lambda: (functools.WRAPPER_ASSIGNMENTS))
show('functools.WRAPPER_UPDATES', lambda: (functools.WRAPPER_UPDATES))
show('functools.update_wrapper(lambda: 0, greet).__name__', lambda: (functools.update_wrapper(lambda: 0, greet).__name__))
show('kind({}), kind(1)', lambda: (kind({}), kind(1)))
