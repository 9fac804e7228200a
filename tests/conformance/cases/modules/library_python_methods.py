# Library methods that CPython writes in Python, or in C with parsers of their own, take their
# arguments as those do: by keyword where they allow it, unpacked pairs, names with <locals>.
import collections
import datetime
import functools
import struct
import typing

od = collections.OrderedDict(a=1)
print(od.pop(key="a"), od.setdefault(key="b", default=2), od)
print(collections.OrderedDict.fromkeys(iterable="xy", value=0))
for call in [lambda: od.pop(None), lambda: od.pop("zz"), lambda: od.move_to_end(None)]:
    try:
        call()
    except KeyError as e:
        print("KeyError", e.args)

cm = collections.ChainMap({}, {"z": 0})
cm.update([("a", 1), ["b", 2]], c=3)
cm.update({"d": 4}.items())
print(cm.maps)
for bad in [[(1, 2, 3)], [1], ["a"]]:
    try:
        cm.update(bad)
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)

print(functools.lru_cache(True)(abs).cache_info().maxsize)
deco = functools.lru_cache(maxsize=2, typed=True)
print(deco.__qualname__, deco(lambda x: x).cache_parameters())
try:
    functools.lru_cache(2**70)(abs)
except OverflowError as e:
    print(e)
try:
    functools.lru_cache()(1)
except TypeError as e:
    print(e)


def outer():
    @functools.singledispatch
    def inner(x):
        return "x"

    return inner


print(outer().__qualname__, outer().__name__, functools.singledispatch(None).__name__,
      functools.singledispatch(None).__qualname__)


def logged(fn):
    @functools.wraps(fn)
    def wrapper(*args):
        return fn(*args)

    return wrapper


@logged
def hello():
    "greets"
    return 1


print(hello.__name__, hello.__qualname__, hello.__doc__, hello.__wrapped__.__name__, hello())
print(functools.wraps(hello).func.__qualname__, sorted(functools.wraps(hello).keywords))
print(functools.recursive_repr().__qualname__, typing.dataclass_transform().__qualname__)


@typing.dataclass_transform(kw_only_default=True)
class Base:
    pass


print(Base.__dataclass_transform__)

s = struct.Struct("<hi")
print(s.unpack_from(buffer=s.pack(1, 2)), s.unpack_from(b"\0\0" + s.pack(3, 4), offset=2))
b = bytearray(8)
s.pack_into(b, 1, 5, 6)
print(b)
try:
    struct.calcsize("é")
except UnicodeEncodeError as e:
    print(e)

tz = datetime.tzinfo()
for method in (tz.utcoffset, tz.dst, tz.tzname):
    try:
        method(None)
    except NotImplementedError as e:
        print(e)
print("ab\ncd".splitlines(True), b"a\nb".splitlines(keepends=1))

import abc
import dataclasses
import decimal
import enum

field = dataclasses.Field(1, dataclasses.MISSING, True, False, None, True, {"k": 2}, False)
print(field.default, field.repr, field.metadata["k"], field.name)
options = dataclasses.dataclass(frozen=True)
print(options.__qualname__, options(type("Point", (), {"__annotations__": {"x": int}}))(x=1))


class Shape(abc.ABC):
    @abc.abstractclassmethod
    def make(cls):
        pass

    @abc.abstractstaticmethod
    def area():
        pass


print(sorted(Shape.__abstractmethods__), Shape.make.__isabstractmethod__)
for call in [lambda: decimal.Context(2, prec=3), lambda: decimal.Context(*range(9)),
             lambda: decimal.Decimal(1).compare(other=2, bogus=1),
             lambda: decimal.Decimal(1).quantize(1, "up"), lambda: enum.Enum(None, "a b"),
             lambda: enum.Enum(1, [("a", 1)])]:
    try:
        print(call())
    except TypeError as e:
        print("TypeError", e)
print(enum.property(len, doc="d").__doc__, enum.property(lambda self: 1).fget(None))
