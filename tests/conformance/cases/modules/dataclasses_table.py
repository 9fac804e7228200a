# dataclasses against the host: options, fields and their repr, InitVar, kw_only, make_dataclass, the helpers and their errors.

import dataclasses
from dataclasses import dataclass, field, fields, asdict, astuple, replace, is_dataclass, make_dataclass, InitVar, FrozenInstanceError
@dataclass
class P:
    x: int
    y: int = 0
    tags: list = field(default_factory=list)
def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)

show('P(1)', lambda: (P(1)))
show('P(1, 2) == P(1, 2)', lambda: (P(1, 2) == P(1, 2)))
show('P(1) < P(2)', lambda: (P(1) < P(2)))
show('asdict(P(1, 2, [3]))', lambda: (asdict(P(1, 2, [3]))))
show('astuple(P(1, 2))', lambda: (astuple(P(1, 2))))
show('replace(P(1, 2), y=5)', lambda: (replace(P(1, 2), y=5)))
show('replace(P(1), z=1)', lambda: (replace(P(1), z=1)))
show('[f.name for f in fields(P)]', lambda: ([f.name for f in fields(P)]))
show('fields(P)[2].default_factory', lambda: (fields(P)[2].default_factory))
show('is_dataclass(P), is_dataclass(P(1)), is_dataclass(1)', lambda: (is_dataclass(P), is_dataclass(P(1)), is_dataclass(1)))
show('P()', lambda: (P()))
show('P(1, 2, [], 4)', lambda: (P(1, 2, [], 4)))
show('hash(P(1)) ', lambda: (hash(P(1)) ))
@dataclass(frozen=True)
class F:
    a: int
def case_1():
    f = F(1)
    f.a = 2
    return (f)
show('f = F(1); f.a = 2; f', case_1)
show('hash(F(1)) == hash(F(1))', lambda: (hash(F(1)) == hash(F(1))))
@dataclass(order=True)
class O:
    a: int
    b: str = 'x'
show("sorted([O(2), O(1, 'z'), O(1)])", lambda: (sorted([O(2), O(1, 'z'), O(1)])))
show('O(1) <= O(1)', lambda: (O(1) <= O(1)))
show('O(1) < 1', lambda: (O(1) < 1))
show('field(default=1, default_factory=list)', lambda: (field(default=1, default_factory=list)))
show("dataclass(type('Bad', (), {'__annotations__': {'a': list}, 'a': []}))", lambda: (dataclass(type('Bad', (), {'__annotations__': {'a': list}, 'a': []}))))
@dataclass
class K:
    a: int
    b: int = field(default=0, kw_only=True)
show('K(1, b=2)', lambda: (K(1, b=2)))
show('K(1, 2)', lambda: (K(1, 2)))
@dataclass
class I:
    a: int
    scale: InitVar[int] = 1
    def __post_init__(self, scale):
        self.a *= scale
show('I(2, 3)', lambda: (I(2, 3)))
@dataclass(repr=False, eq=False)
class NR:
    a: int
show('NR(1) == NR(1)', lambda: (NR(1) == NR(1)))
M = make_dataclass('M', ['a', ('b', int), ('c', int, field(default=3))])
show('M(1, 2)', lambda: (M(1, 2)))
show('fields(M)[2].default', lambda: (fields(M)[2].default))
@dataclass
class Meta:
    a: int = field(default=1, metadata={'u': 1}, repr=False, compare=False)
show('Meta()', lambda: (Meta()))
show("fields(Meta)[0].metadata['u']", lambda: (fields(Meta)[0].metadata['u']))
show('repr(fields(Meta)[0])[:30]', lambda: (repr(fields(Meta)[0])[:30]))
show('fields(1)', lambda: (fields(1)))
show('asdict(1)', lambda: (asdict(1)))
@dataclass(slots=True)
class S:
    a: int
show('S(1)', lambda: (S(1)))
show('S.__slots__', lambda: (S.__slots__))
@dataclass
class Child(P):
    z: int = 9
show('Child(1)', lambda: (Child(1)))
@dataclass
class KW:
    a: int
    _: dataclasses.KW_ONLY
    b: int
show('KW(1, b=2)', lambda: (KW(1, b=2)))
show('KW(1, 2)', lambda: (KW(1, 2)))
show('fields(I)[0].default is dataclasses.MISSING, len(fields(I))', lambda: (fields(I)[0].default is dataclasses.MISSING, len(fields(I))))
