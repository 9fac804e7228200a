# Error texts of typing, enum, heapq, Counter.most_common and functools keys, as CPython's.
import collections
import enum
import functools
import heapq
import typing


def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)


show('TypeVar(1)', lambda: repr(typing.TypeVar(1)))
show('ParamSpec(None)', lambda: repr(typing.ParamSpec(None)))
show('TypeVar()', lambda: typing.TypeVar())
show("TypeVar('T', int)", lambda: typing.TypeVar('T', int))
show("TypeVar('T', int, str)", lambda: typing.TypeVar('T', int, str))
show("TypeVar('T', int, str, bound=str)", lambda: typing.TypeVar('T', int, str, bound=str))
show("TypeVar('T', bound=int)", lambda: typing.TypeVar('T', bound=int))
show("TypeVar('T', covariant=True, contravariant=True)",
     lambda: typing.TypeVar('T', covariant=True, contravariant=True))
show("TypeVarTuple('Ts')", lambda: typing.TypeVarTuple('Ts'))
show("str(TypeVarTuple('Ts'))", lambda: str(typing.TypeVarTuple('Ts')))
show("TypeVarTuple('Ts').__name__", lambda: typing.TypeVarTuple('Ts').__name__)
show("TypeVarTuple(1).__name__", lambda: typing.TypeVarTuple(1).__name__)
show("repr(TypeVarTuple(1))", lambda: repr(typing.TypeVarTuple(1)))
show("TypeVarTuple()", lambda: typing.TypeVarTuple())

for base in (enum.Enum, enum.IntEnum, enum.StrEnum, enum.Flag, enum.IntFlag):
    show(f"{base.__name__}('E')", lambda: base('E'))
show("Enum()", lambda: enum.Enum())
show("Enum('E', 'A B')", lambda: list(enum.Enum('E', 'A B')))
show("Enum('E', None)", lambda: enum.Enum('E', None))


class Empty(enum.Enum):
    pass


show("Empty(1)", lambda: Empty(1))
show("Empty(value=1)", lambda: Empty(value=1))

data = [5, 1, 4, 2, 3]
for n in [2, 1, True, 0, -1, 10, 10**30, 1.0, 1.5, 2.5, 'a', None]:
    show(f"nlargest({n!r}, data)", lambda: heapq.nlargest(n, data))
    show(f"nsmallest({n!r}, data)", lambda: heapq.nsmallest(n, data))
    show(f"nsmallest({n!r}, data[:1])", lambda: heapq.nsmallest(n, data[:1]))
    show(f"nlargest({n!r}, iter(data), key=neg)", lambda: heapq.nlargest(n, iter(data), key=lambda x: -x))
show("nlargest()", lambda: heapq.nlargest())
show("nlargest(1)", lambda: heapq.nlargest(1))
show("nlargest(1, 5)", lambda: heapq.nlargest(1, 5))
show("nlargest(0, 5)", lambda: heapq.nlargest(0, 5))
show("nsmallest(2, [5, 6], key=1)", lambda: heapq.nsmallest(2, [5, 6], key=1))
show("nlargest(1, [1], 2)", lambda: heapq.nlargest(1, [1], 2))
show("nlargest(1, [1], foo=2)", lambda: heapq.nlargest(1, [1], foo=2))
show("nlargest(1, [1, 'a'])", lambda: heapq.nlargest(1, [1, 'a']))
show("nlargest(2, [1, 'a', 2])", lambda: heapq.nlargest(2, [1, 'a', 2]))
show("nsmallest(2, iter([1, 'a', 2]))", lambda: heapq.nsmallest(2, iter([1, 'a', 2])))
show("nsmallest(3, [1, 'a'])", lambda: heapq.nsmallest(3, [1, 'a']))
show("nsmallest(2, [(1, 'b'), (1, 'a'), (0, 'c')])",
     lambda: heapq.nsmallest(2, [(1, 'b'), (1, 'a'), (0, 'c')], key=lambda t: t[0]))
show("nlargest(2, gen, key)", lambda: heapq.nlargest(2, (x % 3 for x in range(10)), key=lambda x: x))

C = collections.Counter('abracadabra')
for n in [2, True, -1, 10**30, None, 'a', 1.5, 2.0]:
    show(f"most_common({n!r})", lambda: C.most_common(n))
show("most_common(1, 2)", lambda: C.most_common(1, 2))
show("most_common(n=2)", lambda: C.most_common(n=2))
show("most_common(m=2)", lambda: C.most_common(m=2))

key = functools.cmp_to_key(lambda a, b: a - b)
show("hash(key(1))", lambda: hash(key(1)))
show("{key(1): 0}", lambda: {key(1): 0})
show("key(1) < 2", lambda: key(1) < 2)
show("sorted with key", lambda: sorted([3, 1, 2], key=key))


class CP:
    @functools.cached_property
    def x(self):
        return 1


show("repr(CP.x)", lambda: repr(CP.x).split(' at ')[0])
show("CP().x", lambda: CP().x)
