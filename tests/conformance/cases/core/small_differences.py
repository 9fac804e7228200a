# Messages and types CPython gives for a value after `*`, chr beyond a C int, three-operand
# pow and integer text past 4300 digits; ints have no is_integer in this version.
class Big:
    def __index__(self):
        return 2**40


class OwnError:
    def __iter__(self):
        raise TypeError("mine")


class Items:
    def __getitem__(self, i):
        if i > 2:
            raise IndexError
        return i


class NoIter:
    __iter__ = None


class BadIter:
    def __iter__(self):
        return 5


cases = [
    lambda: [*OwnError()],
    lambda: [*Items()],
    lambda: (*NoIter(),),
    lambda: [*BadIter()],
    lambda: {*OwnError()},
    lambda: print(*OwnError()),
    lambda: print(*NoIter()),
    lambda: [*5],
    lambda: (*None,),
    lambda: [1, *3.5],
    lambda: {*5},
    lambda: print(*5),
    lambda: chr(2**40),
    lambda: chr(2**31),
    lambda: chr(-2**31 - 1),
    lambda: chr(2**31 - 1),
    lambda: chr(-1),
    lambda: chr(Big()),
    lambda: chr(True),
    lambda: pow({}, 3, 0),
    lambda: pow(2, 3.0, 5),
    lambda: (5).is_integer(),
    lambda: hasattr(5, "is_integer"),
    lambda: True.is_integer(),
    lambda: int("1" * 4301),
    lambda: len(str(int("9" * 4300))),
    lambda: str(10**4300),
    lambda: str(10**4300 - 1)[-3:],
    lambda: repr(-(10**4300)),
    lambda: f"{10**4301}",
    lambda: "%d" % 10**4301,
    lambda: str([10**4301]),
    lambda: len(hex(10**4301)),
]
for case in cases:
    try:
        print(repr(case()))
    except Exception as e:
        print(type(e).__name__, e)

# NotImplemented is true in a test, as every object without __bool__ or __len__ is.
print(bool(NotImplemented), not NotImplemented, [1 for _ in [0] if NotImplemented])
