# What a @contextmanager call makes, and classes whose __init__ may run in C++ called by name.
from contextlib import contextmanager
from itertools import islice, chain, accumulate, starmap, takewhile


@contextmanager
def tag(a, b=2):
    "doc of tag"
    yield a + b


@contextmanager
def nodoc(a):
    yield a


cm = tag(1)
print(list(vars(cm)), cm.__doc__, cm.args, cm.kwds, cm.func.__name__)
print(nodoc(3).__doc__, list(vars(nodoc(3))))
with tag(1, b=5) as v:
    print(v)
print(list(vars(tag(1, b=5))), tag(1, b=5).kwds)
with cm as v:
    print(v, list(vars(cm)))
for args in [(1, 2, 3), ()]:
    try:
        tag(*args)
    except TypeError as e:
        print("TypeError", e)
manager_class = type(cm)
made = manager_class(lambda n: iter([n]), (7,), {})
print(list(vars(made)), made.__doc__)
try:
    with made as v:
        print(v)
except TypeError as e:
    print("TypeError", e)
documented = lambda: (yield 4)
documented.__doc__ = "set later"
print(manager_class(documented, (), {}).__doc__)
for call in [lambda: list(islice(range(10), 2, 8, 2)), lambda: list(chain("ab", [1])),
             lambda: list(accumulate([1, 2, 3])), lambda: list(starmap(pow, [(2, 3)])),
             lambda: list(takewhile(lambda x: x < 3, range(9)))]:
    print(call())
