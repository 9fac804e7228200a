# A class-based decorator that calls functools.update_wrapper (or wraps) on itself takes the
# wrapped function's name, docstring, module, qualified name, attributes and __wrapped__.
import functools


class Memo:
    def __init__(self, fn):
        self.fn = fn
        self.cache = {}
        functools.update_wrapper(self, fn)

    def __call__(self, n):
        if n not in self.cache:
            self.cache[n] = self.fn(n)
        return self.cache[n]


def square(n):
    """Square a number."""
    return n * n


square.tag = "math"
memo = Memo(square)
print(memo(4), memo(4), memo.cache)
print(memo.__name__, memo.__qualname__, memo.__doc__, memo.__module__, memo.tag, memo.__wrapped__ is square)


class Counted:
    def __init__(self, fn):
        self.calls = 0
        functools.wraps(fn)(self)
        self.fn = fn

    def __call__(self, *args):
        self.calls += 1
        return self.fn(*args)


@Counted
def add(a, b):
    """Add two numbers."""
    return a + b


print(add(1, 2), add(3, 4), add.calls, add.__name__, add.__doc__)
