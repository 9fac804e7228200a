# copy through the pickle protocol (__reduce_ex__, __reduce__, __getstate__, __setstate__), copies of slotted, dict-derived and builtin values; enum flags, mixins and member checks; contextlib managers and ExitStack.
import copy, enum, contextlib, collections, itertools, operator, functools
def show(label, f):
    try:
        r = f()
        print(label, "->", repr(r))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)
class S:
    __slots__ = ('a', 'b')
    def __init__(self): self.a = [1]
s = S()
show('copy slots', lambda: (lambda c: (c.a is s.a, hasattr(c, 'b')))(copy.copy(s)))
show('deepcopy slots', lambda: (lambda c: (c.a is s.a, c.a))(copy.deepcopy(s)))
class GS:
    def __init__(self): self.x = 1
    def __getstate__(self): return {'x': 99}
    def __setstate__(self, st): self.__init__(); self.y = st
show('getstate', lambda: vars(copy.copy(GS())))
class R:
    def __init__(self, v): self.v = v
    def __reduce__(self): return (R, (self.v * 2,))
show('reduce', lambda: copy.copy(R(2)).v)
show('deepcopy reduce', lambda: copy.deepcopy(R(3)).v)
class DS(dict):
    pass
d = DS(a=[1]); d.extra = 5
show('copy dict subclass', lambda: (lambda c: (type(c).__name__, c, c.extra, c['a'] is d['a']))(copy.copy(d)))
show('deepcopy dict subclass', lambda: (lambda c: (type(c).__name__, c, c.extra, c['a'] is d['a']))(copy.deepcopy(d)))
show('copy func', lambda: copy.copy(len) is len)
show('deepcopy class', lambda: copy.deepcopy(S) is S)
show('copy tuple', lambda: (lambda t: copy.copy(t) is t)((1, [2])))
show('deepcopy tuple immut', lambda: (lambda t: copy.deepcopy(t) is t)((1, 2)))
show('deepcopy tuple mut', lambda: (lambda t: copy.deepcopy(t) is t)((1, [2])))
show('copy generator', lambda: copy.copy(x for x in []))
show('deepcopy generator', lambda: copy.deepcopy(x for x in []))
show('copy deque', lambda: copy.copy(collections.deque([1], 3)))
show('deepcopy Counter', lambda: copy.deepcopy(collections.Counter('aab')))
show('copy defaultdict', lambda: copy.copy(collections.defaultdict(list, a=[1])))
show('copy namedtuple', lambda: copy.deepcopy(collections.namedtuple('P', 'x')([1])))
show('copy partial', lambda: copy.copy(functools.partial(max, 1)).args)
show('copy enum', lambda: copy.deepcopy(enum.Enum('E', 'A').A))
show('copy range', lambda: copy.copy(range(3)))
show('copy bytearray', lambda: copy.copy(bytearray(b'ab')))
show('copy set', lambda: copy.deepcopy({1, (2,)}))
class Fl(enum.Flag):
    A = 1
    B = 2
    C = 4
show('Flag iter', lambda: list(Fl.A | Fl.C))
show('Flag len', lambda: len(Fl.A | Fl.B))
show('Flag in', lambda: Fl.A in (Fl.A | Fl.B))
show('Flag bool', lambda: bool(Fl(0)))
show('Flag repr 0', lambda: repr(Fl(0)))
show('Flag name combo', lambda: (Fl.A | Fl.B).name)
show('Flag value', lambda: (Fl.A | Fl.B).value)
show('Flag xor', lambda: Fl.A ^ Fl.B ^ Fl.A)
show('Flag invert all', lambda: ~(Fl.A | Fl.B | Fl.C))
show('Flag str', lambda: str(Fl.A | Fl.B))
show('Flag bad op', lambda: Fl.A | 1)
class IF(enum.IntFlag):
    R = 4
    W = 2
show('IntFlag ops', lambda: (IF.R | IF.W, IF.R | 8, 8 | IF.R, IF.R + 1, ~IF.R, repr(IF(0)), str(IF.R | IF.W)))
class E(enum.Enum):
    A = 1
    B = 2
    @property
    def double(self): return self.value * 2
    @classmethod
    def first(cls): return list(cls)[0]
show('enum property', lambda: (E.A.double, E.first()))
show('enum compare', lambda: E.A < E.B)
show('enum eq value', lambda: (E.A == 1, E.A != E.B))
show('enum members order', lambda: list(E.__members__))
show('enum del', lambda: delattr(E, 'A'))
show('enum set member attr', lambda: setattr(E.A, 'value', 3))
show('enum hashable', lambda: {E.A: 1}[E.A])
show('enum str mixin', lambda: enum.Enum('X', [('A', 'a')], type=str).A.upper())
show('enum int compare', lambda: enum.IntEnum('I', 'A B').B > 1)
show('enum functional module', lambda: enum.Enum('Z', 'A', module='m').__module__)
show('enum _value_', lambda: E.A._value_)
show('enum _name_', lambda: E.A._name_)
show('enum __class__', lambda: type(E.A) is E)
show('enum isinstance', lambda: isinstance(E.A, enum.Enum))
class Ordered(enum.Enum):
    def __lt__(self, other): return self.value < other.value
    X = 2
    Y = 1
show('enum sorted', lambda: sorted(Ordered))
show('auto mixed', lambda: [m.value for m in enum.Enum('M', {'a': 5, 'b': enum.auto()})] if False else 'skip')
class AA(enum.Enum):
    a = 5
    b = enum.auto()
show('auto after value', lambda: AA.b.value)
class SE(enum.StrEnum):
    A = enum.auto()
    B = enum.auto()
show('StrEnum auto', lambda: (SE.A.value, SE.B, f'{SE.A}'))
def se_bad():
    class Bad(enum.StrEnum):
        A = 1
show('StrEnum int', se_bad)
def dup():
    class D(enum.Enum):
        A = 1
        A = 2
show('dup name', dup)
def gs():
    @contextlib.contextmanager
    def g():
        yield 1
    with g() as v:
        raise StopIteration('x')
def gs2():
    @contextlib.contextmanager
    def g():
        try:
            yield
        except KeyError:
            yield
    with g():
        raise KeyError
def gs3():
    @contextlib.contextmanager
    def g():
        try:
            yield
        finally:
            return
    with g():
        raise KeyError('swallowed')
    return 'after'
show('cm return in finally', gs3)
def es():
    with contextlib.ExitStack() as st:
        st.callback(lambda: 1 / 0)
        st.callback(lambda: print('second runs first'))
show('ExitStack errors', es)
def es2():
    with contextlib.ExitStack() as st:
        st.push(lambda t, v, tb: True)
        raise ValueError
    return 'suppressed'
show('ExitStack suppress', es2)
show('ExitStack push bad', lambda: contextlib.ExitStack().push(1))
show('ExitStack callback kw', lambda: contextlib.ExitStack().callback(print, sep='x'))
show('nullcontext kw', lambda: contextlib.nullcontext(enter_result=3).__enter__())
show('suppress repr', lambda: type(contextlib.suppress()).__name__)

class GS:
    def __init__(self): self.x = 1; self.items = [1]
    def __getstate__(self): return {'x': 99, 'items': self.items}
class SS:
    def __init__(self): self.x = [1]
    def __setstate__(self, st): self.restored = st
class RE:
    def __init__(self, v): self.v = v
    def __reduce_ex__(self, proto): return (RE, (self.v + proto,), {'extra': [1]})
class LI(list):
    def __reduce__(self): return (LI, (), None, iter(self))
class STR:
    def __reduce__(self): return 'STR'
class BAD:
    def __reduce__(self): return 5
class SHORT:
    def __reduce__(self): return (BAD,)
g = GS()
c = copy.copy(g); d = copy.deepcopy(g)
print(vars(c), c.items is g.items, vars(d), d.items is g.items)
print(vars(copy.copy(SS())), vars(copy.deepcopy(SS())))
r = copy.deepcopy(RE(1)); print(r.v, r.extra)
l = LI([1, [2]]); lc = copy.deepcopy(l); print(type(lc).__name__, lc, lc[1] is l[1])
s = STR(); print(copy.copy(s) is s)
for f in (lambda: copy.copy(BAD()), lambda: copy.copy(SHORT())):
    try: f()
    except Exception as e: print(type(e).__name__, e)
class Cyc:
    def __init__(self): self.me = self
    def __getstate__(self): return {'me': self.me}
cc = copy.deepcopy(Cyc()); print(cc.me is cc)
