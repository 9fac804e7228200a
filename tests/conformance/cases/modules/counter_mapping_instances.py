# A Counter takes the counts of any Mapping it is given (an instance of a dict or Counter
# subclass, a collections.abc.Mapping class) and counts the keys of other iterables; copy()
# of a subclass builds the subclass from the counts.
import collections.abc
from collections import Counter, OrderedDict


class Sub(Counter):
    pass


class Plain(dict):
    pass


class Ordered(OrderedDict):
    pass


class Table(collections.abc.Mapping):
    def __init__(self, data):
        self.data = data

    def __getitem__(self, key):
        return self.data[key]

    def __iter__(self):
        return iter(self.data)

    def __len__(self):
        return len(self.data)


class KeysOnly:
    def keys(self):
        return ["k"]

    def __getitem__(self, key):
        return 5

    def __iter__(self):
        return iter(["x", "x"])


sources = [Sub("aab"), Plain(a=2, b=1), Ordered(a=2, b=1), Table({"a": 2, "b": 1}), KeysOnly()]
for source in sources:
    made = Counter(source)
    grown = Counter(a=1)
    grown.update(source)
    less = Counter(a=1)
    less.subtract(source)
    print(type(source).__name__, made, grown, less, Sub(source))
copied = Sub("aab").copy()
print(type(copied).__name__, copied, copied == Sub("aab"))
again = Sub("ab")
again.__init__(Sub("aab"))
print(again)
