# singledispatch: a class registered again takes the new function, a registration after a call
# changes what later calls choose, and a subclass of a registered class finds its base's.
from functools import singledispatch
import abc
@singledispatch
def f(x): return "base"
classes = [type(f"C{i}", (), {}) for i in range(50)]
for i, c in enumerate(classes):
    f.register(c, lambda x, i=i: i)
class D(classes[7]): pass
print(f(classes[3]()), f(D()), f(1))
f.register(classes[3], lambda x: "again")
f.register(D, lambda x: "D")
print(f(classes[3]()), f(D()), len(f.registry), list(f.registry)[-1].__name__)
class Base(abc.ABC): pass
@f.register(Base)
def _(x): return "Base"
class Virtual: pass
print(f(Virtual()))
Base.register(Virtual)
print(f(Virtual()), f.dispatch(Virtual).__name__)
f.register(Virtual, lambda x: "Virtual")
print(f(Virtual()))
