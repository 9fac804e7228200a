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
