# What starting to iterate a value raises, where a builtin step tells a value that cannot be
# iterated in words of its own: unpacking, json's separators, ChainMap.update's pairs, bytes()
# and bytearray(). A type without __iter__ gets those words; an __iter__ that raises keeps its
# own exception (a TypeError too, except where bytes() and bytearray() take any TypeError).
import collections
import json


class RaisesType:
    def __iter__(self):
        raise TypeError('from __iter__')


class RaisesValue:
    def __iter__(self):
        raise ValueError('from __iter__')


class Plain:
    pass


def unpack(value):
    a, b = value


def starred(value):
    a, *b = value


STEPS = [
    ('unpack', unpack),
    ('starred', starred),
    ('json', lambda value: json.dumps({}, separators=value)),
    ('chainmap', lambda value: collections.ChainMap().update([value])),
    ('bytes', bytes),
    ('bytearray', bytearray),
]

for name, step in STEPS:
    for value in (RaisesType(), RaisesValue(), Plain(), 1.5):
        try:
            step(value)
            print(name, type(value).__name__, 'ok')
        except Exception as e:
            print(name, type(value).__name__, type(e).__name__, e)
