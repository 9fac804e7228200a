# Assigning a function's name, documentation and defaults changes the function.
def f(a=1):
    return a
f.__defaults__ = (5,)
print(f(), f.__defaults__)
f.__defaults__ = None
try:
    f()
except TypeError as e:
    print(e)
try:
    f.__defaults__ = 5
except TypeError as e:
    print(e)
f.__name__ = 'g'
f.__qualname__ = 'G.g'
print(f.__name__, f.__qualname__, repr(f).startswith('<function G.g'))
try:
    f.__name__ = 5
except TypeError as e:
    print(e)
def k(*, a=1):
    return a
k.__kwdefaults__ = {'a': 9}
print(k())
try:
    k.__kwdefaults__ = 5
except TypeError as e:
    print(e)
f.__doc__ = 5
print(f.__doc__)
