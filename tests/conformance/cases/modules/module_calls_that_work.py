# Calls that work in CPython: streams as iterators, arrays from arrays of another kind, the
# abstract classes and their typing aliases called, and the refusals of bad arguments.
import array
import collections
import collections.abc
import datetime
import enum
import functools
import io
import typing


def show(thunk):
    try:
        print(repr(thunk()))
    except Exception as e:
        print(type(e).__name__, e)


s = io.StringIO()
show(lambda: s.writelines(x for x in ['a', 'b']))
show(lambda: s.getvalue())
lines = io.StringIO('a\nb\n')
show(lambda: (next(lines), iter(lines) is lines, list(lines)))
lines.close()
show(lambda: iter(lines))

a = array.array('i', [3, 1, 2])
show(lambda: a.fromlist([4, 'a']))
show(lambda: a)
show(lambda: array.array('d', array.array('i', [1])))
show(lambda: array.array('i', array.array('d', [1.5])))
show(lambda: array.array('i', array.array('u', 'ab')))
show(lambda: enum.show_flag_values(-1))
show(lambda: enum.show_flag_values(10))

for cls in (typing.Sized, typing.Hashable, typing.MutableMapping, typing.Generator,
            typing.AbstractSet, collections.abc.Sized, typing.SupportsInt):
    show(lambda: cls())
    show(lambda: cls(1))
show(lambda: typing.KeysView({'a': 1}))
show(lambda: list(collections.abc.ItemsView({'a': 1})))
show(lambda: collections.abc.MappingView())

show(lambda: functools.cache(0))
show(lambda: typing.NewType(1, 2))
show(lambda: typing.NewType('a.B', int))
show(lambda: typing.NamedTuple(''))
show(lambda: typing.NamedTuple(None))
show(lambda: collections.deque([1, 2]).rotate(2**70))
show(lambda: datetime.date('2024-01-01'))
show(lambda: datetime.datetime(None))
show(lambda: datetime.date(2**70, 1))
show(lambda: datetime.date.fromisocalendar(2**70))
show(lambda: datetime.timezone(None))
show(lambda: datetime.date(2024, 1, 1).strftime(None))
