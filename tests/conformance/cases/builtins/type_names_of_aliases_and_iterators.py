# The type names CPython's messages give aliases, enums, classes and iterators: the qualified
# names of C types ('itertools.chain', 'types.GenericAlias'), the metaclass of a class
# ('EnumType', 'Meta'), typing's alias classes.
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
    E, E.A, IE, IE.B, list[int], dict[str, int], type[int], typing.List[int],
    typing.Optional[int], typing.Union[int, str], typing.Callable[[int], int], typing.Any,
    int | str, C, C(), M, None, ..., NotImplemented,
    itertools.chain(), itertools.islice([], 1), itertools.groupby([]), itertools.accumulate([]),
    itertools.combinations([], 1), itertools.combinations_with_replacement([], 1),
    itertools.permutations([]), itertools.product(), itertools.starmap(f, []),
    itertools.takewhile(f, []), itertools.dropwhile(f, []), itertools.filterfalse(f, []),
    itertools.compress([], []), itertools.pairwise([]), itertools.tee([])[0],
    itertools.zip_longest(), itertools.count(), itertools.cycle([]), itertools.repeat(1),
    gen(), coroutine, ag(), map(f, []), filter(f, []), zip(), enumerate([]),
    iter([]), iter(()), iter(''), iter('é'), iter(b''), iter(bytearray()), iter(set()),
    iter({}), iter({}.values()), iter({}.items()), iter(range(1)), iter(range(2**70)),
    iter(collections.deque()), iter(array.array('b')), iter(memoryview(b'')),
    iter(collections.OrderedDict()), reversed([]), reversed({}), reversed(collections.deque()),
    reversed(()), iter(f, 1), re.finditer('a', ''), struct.iter_unpack('b', b''),
    {}.keys(), {}.values(), {}.items(), collections.OrderedDict().keys(),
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
