# singledispatch: dispatch(cls) and registry as CPython shows them.
from functools import singledispatch
from collections import OrderedDict
class A: pass
class B(A): pass
@singledispatch
def f(x): return "base"
@f.register
def _(x: int): return "int"
@f.register(A)
def _a(x): return "A"
@f.register(dict)
def _d(x): return "dict"
print(f(1), f(True), f("a"), f(B()), f(OrderedDict()))
for t in (int, bool, str, A, B, dict, OrderedDict, object):
    print(t.__name__, f.dispatch(t).__name__)
print([k.__name__ for k in f.registry], f.registry[int] is f.dispatch(bool))
for bad in ((), (1, 2)):
    try: f.dispatch(*bad)
    except TypeError as e: print("TypeError", e)
