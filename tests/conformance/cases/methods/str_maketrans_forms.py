# str.maketrans in its three forms: one argument must be a dict itself (its subclasses are
# refused too), and with a second argument the first must be a str, whatever else it is.
import collections


class D(dict):
    pass


def show(f):
    try:
        print(f())
    except Exception as e:
        print(type(e).__name__, e)


for args in [
    ({"a": "b", 98: None, "c": 1},),
    (D(a="b"),),
    (collections.OrderedDict(a="b"),),
    (collections.Counter("ab"),),
    (collections.defaultdict(str, a="b"),),
    (["a"],),
    ({"ab": 1},),
    ({1.5: "x"},),
    ("ab", "cd"),
    ("ab", "cd", "ef"),
    ({}, "x"),
    ({}, "x", "y"),
    ([], "x"),
    (1, "a"),
    (b"a", "b"),
    ("a", 1),
    ("a", "b", 1),
    ({}, 1),
    ("ab", "c"),
]:
    show(lambda: str.maketrans(*args))
    show(lambda: "".maketrans(*args))
