# Every method of int, float and str called on a bool or on a value of a class deriving from the
# type (receiver or argument), against the same call on the plain value it equals. Only the calls
# whose outcome differs are shown: bool's own repr and operators, the subclass's own methods and
# repr reached through object.__str__ and __format__, and the classes named in messages.
class I(int):
    def __repr__(self): return "I-repr"
    def __str__(self): return "I-str"
    def __format__(self, spec): return "I-format"
    def __add__(self, other): return "I-add"
    def __eq__(self, other): return "I-eq"
    def __hash__(self): return 77
    def bit_length(self): return "I-bits"
class J(int): pass
class F(float):
    def __repr__(self): return "F-repr"
    def __str__(self): return "F-str"
    def __format__(self, spec): return "F-format"
    def __add__(self, other): return "F-add"
    def is_integer(self): return "F-isint"
class G(float): pass
class S(str):
    def __repr__(self): return "S-repr"
    def __str__(self): return "S-str"
    def __format__(self, spec): return "S-format"
    def __add__(self, other): return "S-add"
    def upper(self): return "S-upper"
    def __len__(self): return 99
    def __getitem__(self, i): return "S-item"
    def __iter__(self): return iter("zz")
class T(str): pass


def plain(v):
    for base in (bool, int, float, str):
        if isinstance(v, base):
            return v if type(v) is bool else base.__str__(v) if base is str else base(v)
    return v


def plain_int(v):
    return int(v) if type(v) is bool else plain(v)


NAMES = {
    int: ["__abs__", "__add__", "__and__", "__bool__", "__ceil__", "__divmod__", "__eq__",
          "__float__", "__floor__", "__floordiv__", "__format__", "__ge__", "__gt__", "__hash__",
          "__index__", "__int__", "__invert__", "__le__", "__lshift__", "__lt__", "__mod__",
          "__mul__", "__ne__", "__neg__", "__or__", "__pos__", "__pow__", "__radd__", "__rand__",
          "__rdivmod__", "__repr__", "__rfloordiv__", "__rlshift__", "__rmod__", "__rmul__",
          "__ror__", "__round__", "__rpow__", "__rrshift__", "__rshift__", "__rsub__",
          "__rtruediv__", "__rxor__", "__str__", "__sub__", "__truediv__", "__trunc__", "__xor__",
          "as_integer_ratio", "bit_count", "bit_length", "conjugate"],
    float: ["__abs__", "__add__", "__bool__", "__ceil__", "__divmod__", "__eq__", "__float__",
            "__floor__", "__floordiv__", "__format__", "__ge__", "__gt__", "__hash__", "__int__",
            "__le__", "__lt__", "__mod__", "__mul__", "__ne__", "__neg__", "__pos__", "__pow__",
            "__radd__", "__rdivmod__", "__repr__", "__rfloordiv__", "__rmod__", "__rmul__",
            "__round__", "__rpow__", "__rsub__", "__rtruediv__", "__str__", "__sub__",
            "__truediv__", "__trunc__", "as_integer_ratio", "conjugate", "hex", "is_integer"],
    str: ["__add__", "__contains__", "__eq__", "__format__", "__ge__", "__getitem__", "__gt__",
          "__hash__", "__iter__", "__le__", "__len__", "__lt__", "__mod__", "__mul__", "__ne__",
          "__repr__", "__rmod__", "__rmul__", "__str__", "capitalize", "casefold", "center",
          "count", "encode", "endswith", "expandtabs", "find", "format", "format_map", "index",
          "isalnum", "isalpha", "isascii", "isdecimal", "isdigit", "isidentifier", "islower",
          "isnumeric", "isprintable", "isspace", "istitle", "isupper", "join", "ljust", "lower",
          "lstrip", "partition", "removeprefix", "removesuffix", "replace", "rfind", "rindex",
          "rjust", "rpartition", "rsplit", "rstrip", "split", "splitlines", "startswith",
          "strip", "swapcase", "title", "translate", "upper", "zfill"],
}
ARGS = {
    int: [(), (3,), (True,), (J(2),), (2.5,), ("d",), ("",), (2, 7)],
    float: [(), (3,), (2.5,), (True,), (G(0.5),), (".2f",), ("",), (2,)],
    str: [(), ("a",), (1,), ("",), ("ab", "x"), (S("b"),), (T("c"),), (T("x"), T("y")),
          ({},), (["p", T("q")],)],
}
RECEIVERS = {
    int: [True, False, I(5), J(6), 7],
    float: [F(1.5), G(2.0), G(-0.0), -0.5],
    str: [S("ab"), T("Ab c"), T(""), "xb"],
}
# Where CPython hands back an argument or the receiver itself (str.format of a text with no
# fields, the parts partition did not find), only the text and its kind count here.
KEEPS_OBJECT = {"format", "format_map", "__mod__", "__rmod__", "__format__", "partition",
                "rpartition"}


def show(value, name):
    if name in KEEPS_OBJECT:
        if isinstance(value, str):
            return f"str {str.__repr__(value)}"
        if isinstance(value, tuple):
            return f"tuple {tuple(str.__str__(part) for part in value)!r}"
    if name == "__iter__":
        return f"iterator {list(value)!r}"
    if type(value) in (int, float, str, bool, tuple, list):
        return f"{type(value).__name__} {value!r}"
    return type(value).__name__


def outcome(typ, name, call, receiver, args):
    try:
        return show(call(*args), name)
    except Exception as e:
        # A bound method object names the receiver's own type where a method called on the
        # value names the type defining it: only the latter is compared.
        text = str(e).replace(f"{type(receiver).__name__}.{name}()", f"{typ.__name__}.{name}()")
        return f"{type(e).__name__}: {text}"


checked = 0
for typ, receivers in RECEIVERS.items():
    for name in NAMES[typ]:
        method = getattr(typ, name)
        for receiver in receivers:
            base = plain_int(receiver) if typ is int else plain(receiver)
            for args in ARGS[typ]:
                base_args = tuple(plain(a) for a in args)
                if receiver is base and args == base_args and all(
                        type(a) is type(b) for a, b in zip(args, base_args)):
                    continue
                for form in ("unbound", "bound"):
                    if form == "unbound":
                        got = outcome(typ, name, lambda *a: method(receiver, *a), receiver, args)
                        want = outcome(typ, name, lambda *a: method(base, *a), base, base_args)
                    else:
                        got = outcome(typ, name, getattr(receiver, name), receiver, args)
                        want = outcome(typ, name, getattr(base, name), base, base_args)
                    checked += 1
                    if got != want:
                        print(typ.__name__, name, form, repr(receiver), args, "|", got, "|", want)
for typ, receivers in RECEIVERS.items():
    for receiver in receivers:
        for spec in ["", "d", ">6", "g", "s", "x", ".1f", "^5"]:
            got = outcome(typ, "__format__", lambda: typ.__format__(receiver, spec), receiver, ())
            want = outcome(typ, "__format__", lambda: typ.__format__(plain(receiver), spec),
                           plain(receiver), ())
            checked += 1
            if got != want:
                print(typ.__name__, "__format__", repr(receiver), repr(spec), "|", got, "|", want)
print(checked, "calls")
