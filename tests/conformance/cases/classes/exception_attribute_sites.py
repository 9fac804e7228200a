# Attribute reads and stores on exceptions at sites that meet many exceptions: own attributes,
# args, the fields every exception has, and classes whose hooks, descriptors or slots decide.
class AppError(Exception):
    def __init__(self, key, note=None):
        super().__init__(key)
        self.key = key
        self.note = note


class Other(AppError):
    pass


class Hooked(Exception):
    def __setattr__(self, name, value):
        object.__setattr__(self, name, ("hooked", value))


class Guarded(Exception):
    @property
    def key(self):
        return "property"

    @key.setter
    def key(self, value):
        object.__setattr__(self, "_key", value * 2)


class Slotted(Exception):
    __slots__ = ("key",)


def fill(e, value):
    e.key = value
    e.extra = [value]
    return e.key, e.extra, e.args


for e in [AppError(1), Other(2), Hooked(3), Guarded(4), Slotted(5), ValueError(6), KeyError(7)]:
    try:
        print(type(e).__name__, fill(e, len(type(e).__name__)))
    except AttributeError as exc:
        print(type(e).__name__, "AttributeError", exc)

# Rebinding to values of other sizes, and a class gaining a hook after the site met it.
e = AppError("k")
for value in [1, 2.5, "text", None, True, [1, 2], 10**30]:
    e.key = value
    print(repr(e.key), e.args, e.note)
AppError.__setattr__ = lambda self, name, value: object.__setattr__(self, name, value + 1)
for i in range(3):
    e.key = i
    print(e.key)
del AppError.__setattr__
e.key = 10
print(e.key)

# The fields every exception has, stored and read at sites that meet several classes.
def args_field(e, value):
    e.args = value
    return e.args


def context_field(e, value):
    e.__context__ = value
    return e.__context__, e.__suppress_context__


def suppress_field(e, value):
    e.__suppress_context__ = value
    return e.__suppress_context__


def traceback_field(e, value):
    e.__traceback__ = value
    return e.__traceback__


def notes_field(e, value):
    e.__notes__ = value
    return e.__notes__


for field, value in [(args_field, [1, 2]), (args_field, "ab"), (context_field, KeyError("c")),
                     (suppress_field, True), (traceback_field, None), (notes_field, ["n"])]:
    for e in [AppError(0), ValueError(0), AppError(1)]:
        print(field.__name__, type(e).__name__, field(e, value))


def cause(e, value):
    e.__cause__ = value
    return e.__cause__, e.__suppress_context__


print(cause(AppError(1), None), cause(ValueError(1), KeyError(2)))
try:
    cause(AppError(1), 5)
except TypeError as exc:
    print("TypeError", exc)


def args_of(e):
    return e.args


class WithArgs(Exception):
    def __init__(self):
        super().__init__("a", "b")
        self.code = 3


print([args_of(e) for e in [WithArgs(), ValueError(), KeyError("k"), AppError(3), StopIteration(4)]])
try:
    AppError(1).missing
except AttributeError as exc:
    print("AttributeError", exc)
# A name the sandbox refuses stays refused at a site that met exceptions.
for e in [AppError(1), ValueError(2)]:
    try:
        print(e.__class__.__name__, e.key if isinstance(e, AppError) else e.args)
    except AttributeError as exc:
        print("AttributeError", exc)
