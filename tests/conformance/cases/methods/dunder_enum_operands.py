# The builtin types' own operator methods called directly read a member of an enum mixing in
# int, str or float as the value it holds, as they read an instance of a subclass by its body:
# 'ab'.__eq__(member), (2).__add__(IntEnum member); a number's method declines a float subclass
# as it declines a float; a template's __mod__ formats its argument as given.
import enum


class Two(enum.IntEnum):
    TWO = 2


class Half(float, enum.Enum):
    HALF = 0.5


class Word(str, enum.Enum):
    AB = "ab"


class F(float):
    pass


class S(str):
    pass


class Shown:
    def __str__(self):
        return "shown"


values = [2, 0.5, "ab", Two.TWO, Half.HALF, Word.AB, F(0.5), S("ab"), True]
for a in values:
    for b in values:
        for name in ["__eq__", "__ne__", "__lt__", "__add__", "__radd__", "__mul__", "__sub__"]:
            try:
                r = getattr(a, name)(b)
            except Exception as e:
                r = type(e).__name__ + ": " + str(e)
            print(repr(a), name, repr(b), repr(r))
for template in ["%s", "<%s>", "x"]:
    for arg in [Word.AB, Two.TWO, S("q"), Shown(), (Shown(), )]:
        try:
            print(repr(template.__mod__(arg)))
        except Exception as e:
            print(type(e).__name__, e)
print(repr(b"%s|%d".__mod__((b"z", Two.TWO))))
