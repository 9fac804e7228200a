# The type names CPython's messages give values of the library's types and callables: the
# qualified names of C types ('decimal.Context', '_struct.Struct'), the short names of classes
# written in Python and of module exceptions ('error'), method-wrappers and slot wrappers.
import abc
import array
import collections
import contextlib
import dataclasses
import datetime
import decimal
import enum
import fractions
import functools
import hashlib
import io
import itertools
import json
import math
import operator
import random
import re
import string
import struct
import typing


class E(enum.Enum):
    A = 1


class IE(enum.IntEnum):
    B = 2


class C:
    pass


class Meta(type):
    pass


class M(metaclass=Meta):
    pass


def gen():
    yield 1


async def co():
    pass


async def ag():
    yield 1


def f():
    return 0


coroutine = co()
VALUES = [
    collections.deque(), collections.defaultdict(), collections.OrderedDict(),
    collections.Counter(), collections.ChainMap(), collections.namedtuple('P', 'x')(1),
    functools.partial(f), functools.lru_cache(f), operator.itemgetter(1),
    operator.attrgetter('a'), operator.methodcaller('a'), re.compile('a'), re.match('', ''),
    datetime.date(2000, 1, 1), datetime.datetime(2000, 1, 1), datetime.time(),
    datetime.timedelta(), datetime.timezone.utc, datetime.tzinfo(), decimal.Decimal(1),
    decimal.getcontext(), fractions.Fraction(1), io.StringIO(), hashlib.md5(),
    bytearray(), range(1), slice(1), set(), frozenset(), 1j, 1.5, f, len, int, type, math,
    [].append, list.append, dict.fromkeys, C.__init__, object.__init__, int.__add__,
    (1).__add__, [].__len__, [].__getitem__, f.__call__, len.__call__, (lambda s: s).__get__(1),
    ValueError(), ValueError, struct.error(), property(), staticmethod(f), classmethod(f),
    super(C, C()), math.sqrt, datetime.date, decimal.Decimal, fractions.Fraction,
    collections.deque, itertools.chain, dataclasses.field(), string.Template('a'),
    random.Random(), object(), functools.singledispatch(f), enum.Enum, enum.EnumType,
    abc.ABCMeta, typing.TypeVar('T'), str.join, 'a'.join, contextlib.suppress(),
    contextlib.ExitStack(), struct.Struct('b'),
]
coroutine.close()


def show(label, run):
    try:
        print(' ', label, 'ok', type(run()).__name__)
    except Exception as e:
        print(' ', label, 'error', type(e).__name__, e)


for v in VALUES:
    print(type(v).__name__, repr(type(v)))
    show('concatenate', lambda: [] + v)
    show('subtract', lambda: 1 - v)
    show('len', lambda: len(v))
    show('index', lambda: [1][v])
    show('int', lambda: int(v))
    show('order', lambda: v < 1)
