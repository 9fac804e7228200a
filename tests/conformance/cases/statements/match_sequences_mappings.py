# Class patterns read properties; sequence and mapping patterns take every sequence and mapping
# kind; special methods found on the class, static ones included.
class Prop:
    @property
    def v(self): return 42
    @property
    def broken(self): raise AttributeError("no")
match Prop():
    case Prop(v=42): print("property read by a class pattern")
match Prop():
    case Prop(broken=1): print("never")
    case _: print("AttributeError from a property is no match")
from collections import deque, OrderedDict, Counter
match deque([1, 2, 3]):
    case [first, *rest]: print("deque", first, rest)
match OrderedDict(a=1):
    case {"a": v}: print("ordered", v)
match Counter("aab"):
    case {"a": n}: print("counter", n)
match range(3):
    case [0, 1, 2]: print("range")
class S:
    @staticmethod
    def __enter__(): return "static enter"
    @staticmethod
    def __exit__(*a): return False
with S() as s: print(s)
