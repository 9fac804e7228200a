# dataclasses' public API against the host: InitVar, replace, fields, KW_ONLY, frozen, slots, make_dataclass.
import dataclasses
from dataclasses import dataclass, field, InitVar, KW_ONLY, fields, replace, asdict, astuple, make_dataclass, is_dataclass, FrozenInstanceError
iv = InitVar(int)
print(iv, repr(iv), iv.type, InitVar[int], InitVar[list[int]], InitVar[list[int]].type)
try: InitVar()
except TypeError as e: print(e)
@dataclass
class A:
    x: int
    y: InitVar[int] = 5
    z: list = field(default_factory=list)
    def __post_init__(self, y): self.w = y * 2
a = A(1)
print(a, a.w, [f.name for f in fields(a)], [f.name for f in fields(A)])
try: replace(a, w=3)
except TypeError as e: print(e)
try: replace(a)
except ValueError as e: print('VE', e)
print(replace(a, y=7).w)
try: field(default=1, default_factory=list)
except ValueError as e: print(e)
try:
    @dataclass
    class B:
        x: list = []
except ValueError as e: print(e)
@dataclass(frozen=True)
class F:
    x: int
f = F(1)
try: f.x = 2
except FrozenInstanceError as e: print(type(e).__name__, e)
try: del f.x
except FrozenInstanceError as e: print(type(e).__name__, e)
print(hash(f) == hash((1,)))
@dataclass
class K:
    a: int
    _: KW_ONLY
    b: int = 0
    c: int = 1
print(K(1, b=2), K.__match_args__)
try: K(1, 2)
except TypeError as e: print(e)
M = make_dataclass('M', ['a', ('b', int), ('c', int, field(default=3))], namespace={'f': lambda self: self.a})
print(M(1, 2), M(1, 2).f(), is_dataclass(M), is_dataclass(M(1,2)), is_dataclass(5))
@dataclass(slots=True)
class S:
    x: int
    y: int = 2
print(S(1), S.__slots__)
try: S(1).z = 3
except AttributeError as e: print(e)
@dataclass(kw_only=True)
class KO:
    x: int
    y: int = 0
print(KO(x=1))
try: KO(1)
except TypeError as e: print(e)
@dataclass(match_args=False)
class NM:
    x: int
print(hasattr(NM, '__match_args__'))
@dataclass(order=True)
class O:
    x: int
print(O(1) < O(2), sorted([O(3), O(1)]))
try: O(1) < 5
except TypeError as e: print(e)
f0 = fields(A)[0]
print(f0.name, f0.type, f0.default is dataclasses.MISSING, f0.init, f0.repr, f0.compare, f0.hash, f0.kw_only, f0.metadata)
try: fields(5)
except TypeError as e: print(e)
print(asdict(a), astuple(a))
try: asdict(A)
except TypeError as e: print(e)
try:
    @dataclass
    class Bad:
        x: int = 1
        y: int
except TypeError as e: print(e)
try:
    @dataclass(order=True, eq=False)
    class Bad2:
        x: int
except ValueError as e: print(e)
@dataclass(unsafe_hash=True)
class U:
    x: int
print(hash(U(1)) == hash((1,)))
print(A.__init__.__qualname__ if False else '', A.__eq__(a, 5))
print(dataclasses.fields(M)[2].default)
