# __dataclass_fields__ on dataclasses, their instances and subclasses; other classes lack it.
import dataclasses
@dataclasses.dataclass
class A:
    x: int
    y: str = 'a'
class B(A):
    pass
@dataclasses.dataclass
class C(A):
    z: float = 0.0
print(list(A.__dataclass_fields__), list(A(1).__dataclass_fields__), list(B.__dataclass_fields__))
print(list(C.__dataclass_fields__), C.__dataclass_fields__['z'].default)
print(hasattr(A(1), '__dataclass_fields__'), hasattr(int, '__dataclass_fields__'), hasattr(object(), '__dataclass_fields__'))
class Plain: pass
print(hasattr(Plain, '__dataclass_fields__'), hasattr(Plain(), '__dataclass_fields__'))
f = A.__dataclass_fields__['y']
print(f.name, f.type, f.default, f.init)
import collections
P = collections.namedtuple('P', 'a')
print(hasattr(P, '__dataclass_fields__'))
