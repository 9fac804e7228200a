# Import statements, aliases and module attributes.
import sys
import collections.abc
import collections.abc as cabc
from collections.abc import Mapping as M, Sequence, Iterable

print(sys.maxsize, sys.maxsize + 1, sys.byteorder)
print(collections.abc.Mapping is M, cabc.Sequence is Sequence, M)
print(isinstance({}, M), isinstance([], Sequence), isinstance(3, Iterable))
print(isinstance(range(3), cabc.Sequence), isinstance("ab", cabc.MutableSequence))

for name in ["Sys", "nosuchmodule", ""]:
    try:
        __import__(name)
    except ImportError as e:
        print(type(e).__name__, e)
    except ValueError as e:
        print("ValueError", e)


def local_import():
    import sys as s
    return s.maxsize // 2


print(local_import())
try:
    sys.exit("bye")
except SystemExit as e:
    print("SystemExit", e, e.args)
