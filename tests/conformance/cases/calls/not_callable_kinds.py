# Calling values that are not callable, and the singleton types that are.
import enum
class Color(enum.Enum):
    RED = 1
for v in [Color.RED, 1 + 2j, frozenset(), {1}, bytearray(), slice(1), range(1), (x for x in []), NotImplemented, Ellipsis, type(None)]:
    try:
        v()
        print('called', type(v).__name__)
    except TypeError as e:
        print(e)
print([callable(v) for v in [Color, Color.RED, len, str.upper, [].append, 1, None, type]])
print(type(None)(), type(...)(), type(NotImplemented)())
for bad in [lambda: type(None)(1), lambda: type(...)(x=1)]:
    try:
        bad()
    except TypeError as e:
        print(e)
