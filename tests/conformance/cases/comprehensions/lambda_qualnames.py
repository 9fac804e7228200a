# A comprehension's scope is part of the qualified names of the lambdas inside it, as in
# CPython 3.11.
print([lambda: 0 for _ in "a"][0].__qualname__)
print(next(lambda: 0 for _ in "a").__qualname__)
print({(lambda: 0) for _ in "a"}.pop().__qualname__)
print({k: lambda: 0 for k in "a"}["a"].__qualname__)
print([[lambda: 0 for _ in "a"] for _ in "a"][0][0].__qualname__)


class C:
    fs = [lambda: 0 for _ in "a"]


def g():
    return [lambda: 0 for _ in "a"][0], [(lambda: (lambda: 1))() for _ in "a"][0]


print(C.fs[0].__qualname__)
for f in g():
    print(f.__qualname__, f.__name__)
f = [lambda: 0 for _ in "a"][0]
try:
    f(1)
except TypeError as e:
    print(e)
