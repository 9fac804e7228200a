# object's reductions of instances by protocol, __sizeof__ of the builtin values whose size
# follows from the value alone, and iteration of generic aliases (their unpacked form).
import datetime
import typing


def show(reduction):
    func, *rest = reduction
    return func.__name__, rest


class Plain:
    pass


class Stated:
    def __init__(self):
        self.b = 2
        self.a = 1


class Slotted:
    __slots__ = ("x", "y")


class OwnState:
    def __getstate__(self):
        return "state"


class OwnReduce:
    def __reduce__(self):
        return "custom"


s = Slotted()
s.x = 5
for value in (object(), Plain(), Stated(), s, OwnState(), OwnReduce()):
    for protocol in (0, 2, 4):
        try:
            reduced = value.__reduce_ex__(protocol)
            print(type(value).__name__, protocol, reduced if isinstance(reduced, str) else show(reduced))
        except TypeError as e:
            print(type(value).__name__, protocol, "TypeError:", e)
print(show(Stated().__reduce__()), show(Plain().__reduce__()))
for bad in ("2", None):
    try:
        object().__reduce_ex__(bad)
    except TypeError as e:
        print(e)
try:
    object().__reduce_ex__()
except TypeError as e:
    print(e)
rebuilt = Stated().__reduce_ex__(2)
copy = rebuilt[0](*rebuilt[1])
for key, value in rebuilt[2].items():
    setattr(copy, key, value)
print(type(copy).__name__, copy.a, copy.b)

values = [None, NotImplemented, ..., True, False, 0, 1, -1, 2**30 - 1, 2**30, 2**60, -(2**64), 10**100,
          0.0, 1.5, 1j, "", "abc", "é", "ĀĀ", "a😀", b"", b"xyz", (), (1, 2, 3), range(10), slice(1, 2),
          datetime.date(2020, 1, 2), datetime.datetime(2020, 1, 2), datetime.time(1), datetime.timedelta(3)]
for v in values:
    print(type(v).__name__, v.__sizeof__())
try:
    (1).__sizeof__(1)
except TypeError as e:
    print(e)

print([*tuple[int]], [*list[int]], [*dict[str, int]], list(tuple[int, ...]), [*typing.List[int]])
for unpacked in tuple[int, str]:
    print(unpacked)
