# The tests of if-expressions by shape: a local, a module variable, an attribute, a constant,
# `not`, comparisons of two leaves, identity with None and bools, and other expressions;
# truths that run code asked once; failures of the test's reads.

LIMIT = 3
FLAG = None


class Loud:
    def __init__(self, value):
        self.value = value

    def __bool__(self):
        print('bool', self.value)
        return bool(self.value)

    def __lt__(self, other):
        print('lt', self.value)
        return self.value < other

    def __ge__(self, other):
        print('ge', self.value)
        return Loud(self.value >= other)


class Box:
    def __init__(self, a):
        self.a = a
        self.none = None


def shapes(x, y):
    b = Box(x)
    return [
        'l' if x else '-', 'g' if LIMIT else '-', 'f' if FLAG else '-', 'a' if b.a else '-',
        'k' if 0 else '-', 'n' if not x else '-', 'na' if not b.a else '-',
        'lt' if x < y else '-', 'eq' if b.a == y else '-', 'gl' if x >= LIMIT else '-',
        'in' if x in (1, 2) else '-', 'is' if b.none is None else '-',
        'not' if x is not None else '-', 't' if x is True else '-', 'fa' if b.a is False else '-',
        'c' if len([x]) else '-', 'o' if x or y else '-',
    ]


for x, y in [(0, 1), (1, 0), (2, 2.5), (True, False), (None, 3), ('', 'b'), (False, 0)]:
    try:
        print(x, y, shapes(x, y))
    except TypeError as error:
        print(x, y, type(error).__name__, error)
print(shapes(Loud(0), 1))
print(shapes(Loud(5), 7))


def unbound(flag):
    if flag:
        late = 1
    try:
        return 'yes' if late else 'no'
    except UnboundLocalError as error:
        return type(error).__name__


print(unbound(True), unbound(False))
try:
    print('x' if Box(1).missing else 'y')
except AttributeError as error:
    print(error)
