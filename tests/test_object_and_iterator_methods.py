"""Methods every class and value has from object, and the builtin iterators' __setstate__,
compared with CPython 3.11's stored outputs."""

import pytest

import quorvane
from conftest import cpython_stdout

PROGRAMS = {
    "object.__subclasshook__ on types, classes and instances": """
import collections
class C: pass
class M(type): pass
class K(metaclass=M): pass
class L(list): pass
print(object.__subclasshook__(int), object.__subclasshook__(), C.__subclasshook__())
print(C().__subclasshook__(1, 2), int.__subclasshook__(str), type.__subclasshook__(int))
print(K.__subclasshook__(), M.__subclasshook__(), L.__subclasshook__(), L().__subclasshook__())
print(ValueError.__subclasshook__(), ValueError('x').__subclasshook__())
print(collections.deque.__subclasshook__(), collections.OrderedDict.__subclasshook__())
print(hasattr(C, '__subclasshook__'), hasattr(C(), '__subclasshook__'), hasattr(int, '__subclasshook__'))
print(type(object.__subclasshook__).__name__, object.__subclasshook__ == C.__subclasshook__)
try:
    object.__subclasshook__(x=1)
except TypeError as e:
    print(e)
""",
    "a class's own __subclasshook__ deferring to object's": """
import abc
class Quacks(abc.ABC):
    @classmethod
    def __subclasshook__(cls, sub):
        if hasattr(sub, 'quack'):
            return True
        return super().__subclasshook__(sub)
class Duck:
    def quack(self): pass
print(issubclass(Duck, Quacks), issubclass(int, Quacks), isinstance(Duck(), Quacks))
class Plain:
    @classmethod
    def __subclasshook__(cls, sub):
        return super().__subclasshook__(sub)
print(Plain.__subclasshook__(int), Plain().__subclasshook__(int))
""",
}


@pytest.mark.parametrize("code", PROGRAMS.values(), ids=PROGRAMS.keys())
def test_methods_act_as_cpython(code):
    ours = quorvane.Interpreter().execute(code)
    assert ours.error is None, ours.error
    assert ours.stdout == cpython_stdout(code)


SETSTATE_PROGRAMS = {
    "str iterators": """
for text in ['abc', 'h\\u00e9llo\\U0001f600!']:
    it = iter(text)
    print(type(it).__name__, it.__setstate__(2), next(it), it.__length_hint__())
    it.__setstate__(-1)
    print(next(it))
    it.__setstate__(99)
    print(list(it))
    it.__setstate__(0)
    print(list(it))
    it = iter(text)
    it.__setstate__(len(text) - 1)
    print(list(it))
""",
    "list, tuple, bytes and bytearray iterators": """
class I(int): pass
for make in [lambda: iter([1, 2, 3]), lambda: iter((1, 2, 3)), lambda: iter(b'abc'),
             lambda: iter(bytearray(b'abc')), lambda: reversed([1, 2, 3])]:
    it = make()
    it.__setstate__(True)
    first = list(it)
    it.__setstate__(0)
    after_end = list(it)
    it = make()
    it.__setstate__(I(-4))
    low = list(it)
    it = make()
    it.__setstate__(7)
    print(type(it).__name__, first, after_end, low, list(it))
xs = [1, 2, 3]
it = iter(xs)
del xs[1:]
it.__setstate__(5)
xs.append(9)
print(list(it))
""",
    "reversed over sequences": """
class Tens:
    def __len__(self): return 4
    def __getitem__(self, i):
        if i >= 4:
            raise IndexError(i)
        return i * 10
for seq in [(1, 2, 3), 'abc', 'h\u00e9\u20ac\U0001f600b', b'xyz', Tens()]:
    it = reversed(seq)
    next(it)
    it.__setstate__(3)
    first = next(it)
    rest = list(it)
    it.__setstate__(1)
    after_end = list(it)
    high, low = reversed(seq), reversed(seq)
    high.__setstate__(9)
    low.__setstate__(-9)
    print(type(it).__name__, first, rest, after_end, list(high), list(low))
""",
    "range iterators": """
for r in [range(10), range(0, 20, 3), range(5, 0, -1), range(2**64, 2**64 + 5)]:
    for make in [iter, reversed]:
        it = make(r)
        next(it)
        it.__setstate__(2)
        first = next(it)
        it.__setstate__(-5)
        low = next(it)
        rest = list(it)
        it.__setstate__(1)
        again = list(it)
        it.__setstate__(100)
        print(type(it).__name__, first, low, len(rest), again, list(it))
class Ix:
    def __index__(self): return 1
it = iter(range(3))
it.__setstate__(Ix())
print(list(it))
it = iter(range(2**70))
it.__setstate__(2**60)
print(next(it), it.__setstate__(2**62))
""",
    "refused arguments and the iterators without __setstate__": """
class Ix:
    def __index__(self): return 1
for make in [lambda: iter('ab'), lambda: iter('\\u00e9'), lambda: iter([1]), lambda: iter(()),
             lambda: iter(b'a'), lambda: iter(bytearray()), lambda: reversed([1]),
             lambda: iter(range(3)), lambda: iter(range(2**64, 2**65))]:
    for bad in ['1', None, 2**70, Ix()]:
        try:
            make().__setstate__(bad)
        except (TypeError, OverflowError) as e:
            print(type(make()).__name__, type(e).__name__, e)
    try:
        make().__setstate__()
    except TypeError as e:
        print(e)
print([hasattr(it, '__setstate__') for it in
       [iter({}), iter(set()), iter({}.items()), map(abs, []), enumerate([]), iter([]),
        reversed((1,)), iter(range(0)), reversed('ab')]])
""",
}


@pytest.mark.parametrize("code", SETSTATE_PROGRAMS.values(), ids=SETSTATE_PROGRAMS.keys())
def test_iterator_setstate_acts_as_cpython(code):
    ours = quorvane.Interpreter().execute(code)
    assert ours.error is None, ours.error
    assert ours.stdout == cpython_stdout(code)
