# A member of an enum that mixes in int, str or float is formatted as the member it is: `%s`,
# `%r` and `%a` show the enum's own str and repr, the numeric conversions read its value, and
# every refusal names the enum's class; the data type's __format__ does the same.
import enum


class Color(enum.IntEnum):
    RED = 3


class Perm(enum.IntFlag):
    R = 4
    W = 2


class Tag(str, enum.Enum):
    X = "x"


class Name(enum.StrEnum):
    ANN = "ann"


class Ratio(float, enum.Enum):
    HALF = 0.5


def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


members = [Color.RED, Perm.R | Perm.W, Tag.X, Name.ANN, Ratio.HALF]
for m in members:
    for template in ["%s", "%r", "%a", "%5s|", "%d", "%x", "%.2f", "%c", "%*d"]:
        show(lambda: template % m)
        show(lambda: template % (m, 1))
    show(lambda: "no field" % m)
    for spec in ["", "s", ">6", "d", "x", ".1f", "!"]:
        show(lambda: format(m, spec))
        show(lambda: f"{m:{spec}}|")
show(lambda: int.__format__(Color.RED, "s"))
show(lambda: str.__format__(Name.ANN, "d"))
show(lambda: float.__format__(Ratio.HALF, "d"))
show(lambda: b"%d|%c|%x" % (Color.RED, Color.RED, Perm.W))
