# Calls whose callee is a variable of an enclosing function (a cell of the defining frame, a
# free variable of the closure): positional, keyword and unpacked arguments, a callee rebound
# between calls, unbound cells, and forwarding many arguments through *args and **kwargs.
import functools


def forwarding(fn):
    @functools.wraps(fn)
    def wrapper(*args, **kwargs):
        return fn(*args, **kwargs)
    return wrapper


@forwarding
def area(w, h=1, *rest, scale=1, **extra):
    return w * h * scale, rest, sorted(extra.items())


print(area(3), area(3, 4), area(3, h=5), area(2, 3, 4, 5, scale=2, tag="x"))
print(area(*range(12)))
print(area(*[1, 2], *(3, 4), *"ab", **{"scale": 3}, **{f"k{i}": i for i in range(10)}))
print(area(w=1, h=2, scale=3, a=1, b=2, c=3, d=4, e=5, f=6, g=7, h2=8, i=9))
print(area(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, a=1, b=2, c=3, d=4, e=5, f=6, g=7, h2=8, i=9))
for bad in ({"w": 1, "h": 2, "x": 3}, {"q": 1}):
    try:
        print(area(**bad) if "w" in bad else area(1, 2, w=0, **bad))
    except TypeError as e:
        print("TypeError:", e)
try:
    area(1, **{"a": 1, "b": 2, "c": 3, "d": 4, "e": 5, "f": 6, "g": 7, "i": 8, "j": 9}, j=10)
except TypeError as e:
    print("TypeError:", e)
try:
    area(*5)
except TypeError as e:
    print("TypeError:", e)


def counter():
    calls = []
    step = len

    def call(x):
        calls.append(step(x))
        return calls

    def swap(fn):
        nonlocal step
        step = fn

    return call, swap


call, swap = counter()
print(call("abc"), call([1]))
swap(lambda x: x * 2)
print(call(4))
swap(str.upper)
print(call("q"))
swap(5)
try:
    call(1)
except TypeError as e:
    print("TypeError:", e)


def outer():
    def use():
        return later(2)
    try:
        use()
    except NameError as e:
        print("NameError:", e)
    later = lambda x: x + 1
    return use()


print(outer())


def cell_called():
    try:
        made()
    except NameError as e:
        print("NameError:", e)
    made = dict

    def keep():
        return made
    return made(a=1), keep()(b=2)


print(cell_called())


def factory(cls, *defaults):
    def build(*args, **kwargs):
        return cls(*(args or defaults), **kwargs)
    return build


print(factory(list, "xy")(), factory(dict)(a=1), factory(ValueError, "d")().args)
print(factory(int)("ff", base=16), factory(sorted)([3, 1, 2], reverse=True))
gen = (i * i for i in range(4))
print(factory(max)(gen, default=0), factory(max)([], default=-1))
