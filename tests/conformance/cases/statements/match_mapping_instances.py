# A mapping pattern matches any Mapping: an instance of a dict subclass (read through its own
# get, as CPython reads keys) or of a collections.abc.Mapping class; `**rest` copies it as
# dict() does. Other instances never match.
import collections
import collections.abc


class Plain(dict):
    pass


class Logged(dict):
    def get(self, key, default=None):
        print("get", key)
        return super().get(key, default)


class Table(collections.abc.Mapping):
    def __init__(self, **data):
        self.data = data

    def __getitem__(self, key):
        return self.data[key]

    def __iter__(self):
        return iter(self.data)

    def __len__(self):
        return len(self.data)


class KeysOnly:
    def keys(self):
        return ["a"]

    def __getitem__(self, key):
        return 1


class Counts(collections.Counter):
    pass


def describe(subject):
    match subject:
        case {"a": 1, "b": b, **rest}:
            return ("a and b", b, rest, type(rest).__name__)
        case {"a": a}:
            return ("a", a)
        case {}:
            return "empty or other keys"
        case _:
            return "no mapping"


for subject in [Plain(a=1, b=2, c=3), Plain(a=5), Logged(a=1, b=2), Logged(z=0), Table(a=1, b=7),
                Table(a=3), Table(), KeysOnly(), Counts("ab"), collections.OrderedDict(a=1, b=0)]:
    print(type(subject).__name__, describe(subject))
