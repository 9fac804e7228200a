import enum
class Color(enum.Enum):
    def __new__(cls, value, label):
        obj = object.__new__(cls)
        obj._value_ = value
        obj.label = label
        return obj
    RED = (1, 'r')
    BLUE = (2, 'b')
try:
    print('(Color.RED.value, Color.RED.label, Color(2))', '->', repr(((Color.RED.value, Color.RED.label, Color(2)))))
except BaseException as _e:
    print('(Color.RED.value, Color.RED.label, Color(2))', '!>', type(_e).__name__, _e)
class Status(enum.IntEnum):
    OK = 200
    NOT_FOUND = 404
    @classmethod
    def _missing_(cls, value):
        return cls.OK
try:
    print("(Status(999), Status('x') if False else 0)", '->', repr(((Status(999), Status('x') if False else 0))))
except BaseException as _e:
    print("(Status(999), Status('x') if False else 0)", '!>', type(_e).__name__, _e)
class Perm(enum.IntFlag, boundary=enum.STRICT):
    R = 4
    W = 2
try:
    print('Perm(6)', '->', repr((Perm(6))))
except BaseException as _e:
    print('Perm(6)', '!>', type(_e).__name__, _e)
try:
    print('Perm(1)', '->', repr((Perm(1))))
except BaseException as _e:
    print('Perm(1)', '!>', type(_e).__name__, _e)
class P2(enum.Flag, boundary=enum.EJECT):
    A = 1
try:
    print('(P2(3), type(P2(3)).__name__)', '->', repr(((P2(3), type(P2(3)).__name__))))
except BaseException as _e:
    print('(P2(3), type(P2(3)).__name__)', '!>', type(_e).__name__, _e)
@enum.unique
class U(enum.Enum):
    A = 1
try:
    print('list(U)', '->', repr((list(U))))
except BaseException as _e:
    print('list(U)', '!>', type(_e).__name__, _e)
try:
    @enum.unique
    class U2(enum.Enum):
        A = 1
        B = 1
except ValueError as e: print(e)
try:
    print("enum.Enum('Q', 'a b', boundary=None) if False else 0", '->', repr((enum.Enum('Q', 'a b', boundary=None) if False else 0)))
except BaseException as _e:
    print("enum.Enum('Q', 'a b', boundary=None) if False else 0", '!>', type(_e).__name__, _e)
class W(enum.StrEnum):
    A = enum.auto()
    def _generate_next_value_(name, start, count, last_values):
        return name * 2
