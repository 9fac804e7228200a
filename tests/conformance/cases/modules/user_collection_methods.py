# The str methods of UserString, the dict union and fromkeys of UserDict, and in-place
# repetition and reversal of UserList.
from collections import UserDict, UserList, UserString


class Tagged(UserString):
    pass


s = Tagged("a-b-c\tXy")
for name, args in [
    ("partition", ("-",)),
    ("rpartition", ("-",)),
    ("partition", ("?",)),
    ("encode", ()),
    ("encode", ("ascii", "strict")),
    ("encode", (None, None)),
    ("expandtabs", (4,)),
    ("translate", ({ord("a"): "A", ord("-"): None},)),
    ("removeprefix", ("a-",)),
    ("removeprefix", (Tagged("a"),)),
    ("removesuffix", ("Xy",)),
    ("rindex", ("-",)),
    ("rindex", ("-", 0, 3)),
    ("format_map", ({},)),
    ("isascii", ()),
    ("isdecimal", ()),
    ("isnumeric", ()),
    ("isidentifier", ()),
    ("isprintable", ()),
    ("istitle", ()),
]:
    r = getattr(s, name)(*args)
    print(name, args, repr(r), type(r).__name__)
print(repr(Tagged("a\xe9").encode("latin-1")), Tagged("Ab Cd").istitle(), Tagged("12").isdecimal())
print(Tagged("abc").translate(str.maketrans("ab", "xy")), UserString.maketrans("a", "b"), s.maketrans({"a": "z"}))
print(repr(Tagged("%s=%d") % ("x", 3)), type(Tagged("%s") % 1).__name__, list(reversed(Tagged("abc"))))
print(complex(UserString("1+2j")), UserString("ab").__getnewargs__())
for call in [lambda: s.rindex("?"), lambda: s.encode("no-such-codec"), lambda: s.partition(""),
             lambda: Tagged("\xe9").encode("ascii")]:
    try:
        call()
    except Exception as e:
        print(type(e).__name__, e)


class Counts(UserDict):
    pass


d = Counts(a=1, b=2)
print(Counts.fromkeys("xy"), Counts.fromkeys(["k"], 0), type(Counts.fromkeys("x")).__name__)
print(d | {"b": 3, "c": 4}, {"z": 0, "a": 9} | d, type({"z": 0} | d).__name__, d | Counts(q=1))
before = d
d |= {"c": 5}
d |= [("e", 6)]
print(d, d is before, type(d).__name__)
for call in [lambda: d | [1], lambda: [1] | d]:
    try:
        call()
    except TypeError as e:
        print("TypeError", e)

ls = UserList([1, 2])
same = ls
ls *= 3
print(ls, ls is same, list(reversed(ls)), reversed(UserList()).__class__ is not list)
ls *= 0
print(ls, len(ls))
