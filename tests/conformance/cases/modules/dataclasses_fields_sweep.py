# dataclasses against the host: inheritance, KW_ONLY, InitVar with replace, ClassVar, order, hashing, make_dataclass.
import dataclasses as dc
from dataclasses import dataclass, field
def show(label, f):
    try: r = f()
    except Exception as e: r = f'{type(e).__name__}: {e}'
    print(label, '->', r)
@dataclass
class Base:
    x: int
    y: int = 0
@dataclass
class Child(Base):
    z: int = 5
    x: int = 10
show('inherit order', lambda: (Child(), [f.name for f in dc.fields(Child)]))
show('inherit repr', lambda: Child(1, 2, 3))
try:
    @dataclass(frozen=True)
    class FC(Base):
        pass
except TypeError as e: print('frozen inherit', e)
@dataclass(frozen=True)
class FB:
    a: int
try:
    @dataclass
    class NF(FB):
        b: int = 0
except TypeError as e: print('nonfrozen inherit', e)
@dataclass(kw_only=True)
class K:
    a: int
    b: int = 1
show('kw match_args', lambda: K.__match_args__)
@dataclass
class M:
    a: int
    _: dc.KW_ONLY
    b: int
    c: int = 3
show('kwonly order', lambda: (M(1, b=2), M.__match_args__))
show('kwonly missing', lambda: M(1))
show('field repr', lambda: repr(dc.fields(M)[1])[:60])
show('field attrs', lambda: [(f.name, f.kw_only) for f in dc.fields(M)])
@dataclass
class IV:
    a: int
    b: dc.InitVar[int] = 3
    def __post_init__(self, b): self.c = self.a + b
show('initvar fields', lambda: [f.name for f in dc.fields(IV)])
show('initvar repr', lambda: (IV(1), IV(1).c, IV(1, 5).c))
show('initvar field type', lambda: dc.fields(IV)[0].type)
show('initvar class attr', lambda: IV.b)
show('initvar replace missing', lambda: dc.replace(IV(1)))
@dataclass
class IV2:
    a: int
    b: dc.InitVar[int]
    def __post_init__(self, b): pass
show('initvar replace req', lambda: dc.replace(IV2(1, 2)))
show('initvar replace given', lambda: dc.replace(IV2(1, 2), b=3))
show('post_init missing arg', lambda: IV2(1))
@dataclass
class CV:
    import typing
    a: int = 0
    b: typing.ClassVar[int] = 7
show('classvar', lambda: ([f.name for f in dc.fields(CV)], CV.b, CV()))
@dataclass(order=True)
class O:
    a: int
    b: str = field(compare=False, default='x')
show('order compare false', lambda: (O(1, 'z') < O(2, 'a'), O(1, 'z') == O(1, 'a')))
show('order other', lambda: O(1) < Base(2))
@dataclass(unsafe_hash=True)
class UH:
    a: int
    b: list = field(hash=False, default_factory=list)
show('unsafe hash field', lambda: hash(UH(1)) == hash(UH(1, [1])))
@dataclass(eq=True, frozen=False)
class EQ:
    a: int
show('unhashable', lambda: hash(EQ(1)))
@dataclass
class WithHash:
    a: int
    def __hash__(self): return 7
show('explicit hash kept', lambda: hash(WithHash(1)))
show('asdict factory', lambda: dc.asdict(Base(1), dict_factory=lambda kv: sorted(kv)))
show('astuple factory', lambda: dc.astuple(Base(1), tuple_factory=list))
show('asdict list nested', lambda: dc.asdict(Child(1, 2, 3)))
show('fields on instance of non', lambda: dc.fields(object()))
show('replace kw positional', lambda: dc.replace(Base(1), 2))
show('replace unknown', lambda: dc.replace(Base(1), q=2))
show('make_dataclass kw', lambda: dc.make_dataclass('Q', [('a', int, field(kw_only=True))])(a=1))
show('make_dataclass frozen', lambda: dc.make_dataclass('Q', ['a'], frozen=True)(1).__hash__() == hash((1,)))
show('make_dataclass bad kw', lambda: dc.make_dataclass('Q', ['a'], weird=1))
show('make_dataclass keyword name', lambda: dc.make_dataclass('Q', ['class']))
show('is_dataclass class', lambda: (dc.is_dataclass(Base), dc.is_dataclass(Base(1)), dc.is_dataclass(int)))
show('dataclass kw call', lambda: dataclass(repr=False)(type('R', (), {'__annotations__': {'a': int}}))(1).a)
show('default factory call each', lambda: (lambda C: C().a is not C().a)(dataclass(type('L', (), {'__annotations__': {'a': list}, 'a': field(default_factory=list)}))))
show('mutable default set', lambda: dataclass(type('S', (), {'__annotations__': {'a': set}, 'a': set()})))
show('mutable default dict', lambda: dataclass(type('S', (), {'__annotations__': {'a': dict}, 'a': {}})))
show('field init false no default', lambda: repr(dataclass(type('S', (), {'__annotations__': {'a': int}, 'a': field(init=False)}))()))
show('FrozenInstanceError base', lambda: issubclass(dc.FrozenInstanceError, AttributeError))
show('MISSING repr', lambda: repr(dc.MISSING).startswith('<dataclasses._MISSING_TYPE'))
show('Field class', lambda: type(dc.fields(Base)[0]) is dc.Field)
