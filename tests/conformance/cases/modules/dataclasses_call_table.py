# dataclasses: fields, replace, InitVar, KW_ONLY, __post_init__, frozen and order errors, make_dataclass, called with normal, keyword, edge and error arguments.
import dataclasses
from dataclasses import dataclass, field, fields, asdict, astuple, replace, InitVar, KW_ONLY
import collections
def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)

@dataclass
class P:
    x: int
    y: list = field(default_factory=list)
@dataclass
class Q:
    p: P
    ps: list
    d: dict
    t: tuple
p = P(1, [2])
q = Q(p, [P(3)], {'a': P(4)}, (P(5),))
show('asdict', lambda: asdict(q))
show('asdict factory', lambda: asdict(q, dict_factory=collections.OrderedDict))
show('asdict factory list', lambda: asdict(p, dict_factory=list))
show('asdict factory lambda', lambda: asdict(p, dict_factory=lambda kv: sorted(kv)))
show('astuple', lambda: astuple(q))
show('astuple factory', lambda: astuple(q, tuple_factory=list))
show('asdict bad kw', lambda: asdict(p, foo=1))
show('astuple bad kw', lambda: astuple(p, dict_factory=dict))
show('asdict 2 pos', lambda: asdict(p, dict))
show('asdict no args', lambda: asdict())
show('asdict(1)', lambda: asdict(1))
show('asdict(P)', lambda: asdict(P))
show('astuple(P)', lambda: astuple(P))
show('replace', lambda: replace(p, x=5))
show('replace bad', lambda: replace(p, z=5))
show('replace(P)', lambda: replace(P, x=1))
show('replace(1)', lambda: replace(1))
show('replace no args', lambda: replace())
show('replace pos', lambda: replace(p, 1))
@dataclass
class R:
    a: int
    b: int = field(init=False, default=3)
    c: InitVar[int] = 0
    def __post_init__(self, c):
        print('post_init', self.a, self.b, c)
        self.total = self.a + c
r = R(1, 2)
show('replace init=False', lambda: replace(r, b=4))
show('replace InitVar missing', lambda: replace(r, a=7))
show('replace InitVar', lambda: replace(r, c=9).total)
show('fields(r)', lambda: [f.name for f in fields(r)])
show('fields(1)', lambda: fields(1))
show('fields()', lambda: fields())
show('fields(int)', lambda: fields(int))
show('Field repr', lambda: repr(fields(P)[0])[:60])
show('Field type', lambda: fields(P)[0].type)
show('Field default_factory', lambda: fields(P)[1].default_factory)
show('Field default MISSING', lambda: fields(P)[0].default is dataclasses.MISSING)
show('field both', lambda: field(default=1, default_factory=list))
show('field pos', lambda: field(1))
show('field bad kw', lambda: field(foo=1))
def mk_mutable():
    @dataclass
    class M:
        x: list = []
    return M
show('mutable default', mk_mutable)
def mk_order():
    @dataclass
    class M:
        x: int = 1
        y: int
    return M
show('default order', mk_order)
@dataclass(frozen=True)
class F:
    x: int
f = F(1)
def setf(): f.x = 2
def delf(): del f.x
def newattr(): f.y = 2
show('frozen set', setf)
show('frozen del', delf)
show('frozen new', newattr)
show('frozen hash', lambda: hash(f) == hash((1,)))
@dataclass
class K:
    a: int
    _: KW_ONLY
    b: int = 2
    c: int
show('KW_ONLY', lambda: K(1, c=3))
show('KW_ONLY pos', lambda: K(1, 2, 3))
show('KW_ONLY fields', lambda: [(f.name, f.kw_only) for f in fields(K)])
@dataclass(kw_only=True)
class K2:
    a: int
    b: int = field(kw_only=False, default=0)
show('kw_only class', lambda: K2(a=1))
show('kw_only class pos', lambda: K2(1))
show('InitVar repr', lambda: repr(InitVar[int]))
show('InitVar of None', lambda: (repr(InitVar(None)), repr(InitVar[None]), InitVar[None].type))
show('is_dataclass', lambda: (dataclasses.is_dataclass(P), dataclasses.is_dataclass(p), dataclasses.is_dataclass(1)))
show('make_dataclass', lambda: dataclasses.make_dataclass('Z', ['a', ('b', int), ('c', int, field(default=5))])(1, 2))
show('FrozenInstanceError', lambda: issubclass(dataclasses.FrozenInstanceError, AttributeError))
@dataclass(order=True)
class O:
    a: int
show('order', lambda: (O(1) < O(2), O(1) <= O(1)))
show('order mismatch', lambda: O(1) < P(1))
show('eq', lambda: (P(1) == P(1), P(1) == Q(1, 2, 3, 4)))
show('repr', lambda: repr(q))
@dataclass
class Sl:
    __slots__ = ('a',)
    a: int
show('slots manual', lambda: Sl(1))
@dataclass(slots=True)
class S2:
    a: int
show('slots', lambda: S2(1))
def unhash():
    @dataclass(unsafe_hash=True, frozen=True)
    class H:
        a: int
        def __hash__(self): return 0
    return H
show('unsafe_hash with __hash__', unhash)
def frozen_inherit():
    @dataclass
    class A:
        a: int
    @dataclass(frozen=True)
    class B(A):
        b: int
    return B
show('frozen inherit', frozen_inherit)
def post_init_order():
    @dataclass
    class A:
        a: int
        def __post_init__(self):
            print('A post')
    @dataclass
    class B(A):
        b: int = 0
        def __post_init__(self):
            print('B post'); super().__post_init__()
    return B(1)
show('post_init order', post_init_order)
show('field repr', lambda: repr(field(default=1))[:30])

@dataclass
class A:
    x: int = field(default_factory=1)
show('factory not callable', lambda: A())
@dataclass
class B:
    x: int
    y: int = 0
@dataclass
class C(B):
    z: int = 5
show('inherit', lambda: C(1, 2, 3))
show('match_args', lambda: C.__match_args__)
show('hash eq', lambda: B.__hash__)
@dataclass(eq=False)
class D:
    x: int
@dataclass(unsafe_hash=True)
class E:
    x: int
    y: list = field(hash=False, default=None)
show('unsafe_hash', lambda: hash(E(1)) == hash((1,)))
@dataclass(frozen=True)
class F:
    x: int
def s(): F(1).x = 2
def d(): del F(1).x
show('frozen set', s)
show('frozen del', d)
@dataclass
class G:
    x: 'G' = None
g = G(); g.x = g
show('recursive repr', lambda: repr(g))
show('eq other', lambda: B(1) == C(1))
show('eq tuple', lambda: B(1, 2) == (1, 2))
show('repr field False', lambda: repr(dataclasses.make_dataclass('H', [('a', int, field(repr=False)), 'b'])(1, 2)))
show('field compare False', lambda: dataclasses.make_dataclass('H', [('a', int, field(compare=False))])(1) == dataclasses.make_dataclass('H', [('a', int, field(compare=False))])(2))
@dataclass
class I:
    x: int
    def __post_init__(self):
        raise ValueError('bad')
show('post_init raises', lambda: I(1))
show('init missing', lambda: B())
show('init too many', lambda: B(1, 2, 3))
show('init kw', lambda: B(x=1, q=2))
show('fields names', lambda: [f.name for f in dataclasses.fields(C)])
show('field repr', lambda: repr(dataclasses.fields(B)[1]).split('type=')[0])
show('replace frozen', lambda: dataclasses.replace(F(1), x=3))
show('asdict named', lambda: dataclasses.asdict(dataclasses.make_dataclass('N', ['a'])(__import__('collections').namedtuple('P', 'x y')(1, [2]))))
show('order types', lambda: dataclasses.make_dataclass('O', ['a'], order=True)(1) < 3)
show('order with eq false', lambda: dataclasses.make_dataclass('O', ['a'], order=True, eq=False))
show('slots and weakref', lambda: dataclasses.make_dataclass('S', ['a'], slots=True)(1))
show('is_dataclass(type)', lambda: dataclasses.is_dataclass(dataclasses.make_dataclass('S', ['a'])))
show('field default and mutable', lambda: dataclasses.make_dataclass('M', [('a', list, field(default=[]))]))
show('field default dict', lambda: dataclasses.make_dataclass('M', [('a', dict, {})]))
show('field default set', lambda: dataclasses.make_dataclass('M', [('a', set, set())]))
show('field default tuple', lambda: dataclasses.make_dataclass('M', [('a', tuple, ())])().a)
show('make bad field', lambda: dataclasses.make_dataclass('M', [1]))
show('make dup', lambda: dataclasses.make_dataclass('M', ['a', 'a']))
show('make bad name', lambda: dataclasses.make_dataclass('M', ['1a']))
