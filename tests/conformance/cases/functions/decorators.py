# Decorator expressions run top to bottom before the defaults and annotations, the function is
# made, then the decorators apply bottom to top. Any callable decorates.
import functools

def log(msg):
    print("evaluate", msg)
    return msg

def deco(name):
    print("decorator", name)
    def apply(fn):
        print("apply", name, fn.__name__)
        return fn
    return apply

@deco(log("first"))
@deco(log("second"))
def g(a=log("default"), *, b=log("kwdefault")) -> log("return"):
    return a, b
print(g())

class Registry:
    def __init__(self):
        self.names = []
    def register(self, fn):
        self.names.append(fn.__name__)
        return fn
registry = Registry()
@registry.register
def h():
    pass
print(registry.names)

class Wrap:
    def __init__(self, fn):
        self.fn = fn
    def __call__(self, *a):
        return ("wrapped", self.fn(*a))
@Wrap
def w(x):
    return x * 2
print(w(3), type(w).__name__)

class Tag:
    def __call__(self, fn):
        fn.tagged = True
        return fn
@Tag()
def t():
    pass
print(t.tagged)

@callable
def builtin_decorated():
    pass
print(builtin_decorated)

@functools.lru_cache(maxsize=None)
def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)
print(fib(60))

# A decorator that raises stops the definition: the name is not bound.
def refuse(fn):
    raise ValueError("no " + fn.__name__)
try:
    @refuse
    def never():
        pass
except ValueError as e:
    print(e)

# functools.wraps copies the name, qualified name, docstring, module, annotations (the same
# dict) and the attributes, and keeps __wrapped__.
def traced(fn):
    @functools.wraps(fn)
    def inner(*a, **k):
        return fn(*a, **k)
    return inner
def documented(x: int, y=2, *, z=3) -> int:
    "Doc here."
    return x
documented.marker = "kept"
wrapped = traced(documented)
print(wrapped.__name__, wrapped.__qualname__, wrapped.__doc__, wrapped.__module__)
print(wrapped.__annotations__, wrapped.__annotations__ is documented.__annotations__)
print(wrapped.marker, wrapped.__wrapped__ is documented, wrapped(5))
try:
    never
except NameError as e:
    print(e)
