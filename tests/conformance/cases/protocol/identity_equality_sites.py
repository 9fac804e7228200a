# `==` and `!=` at one site on instances whose classes define neither (identity, as object's),
# with None on either side, instances extending a builtin value, and classes that gain __eq__ or
# __ne__ later, on themselves or on a base, so the site must stop answering by identity.


class Base:
    pass


class Node(Base):
    pass


class Items(list):
    pass


def compare(a, b):
    return a == b, a != b, b == a, b != a


n, m = Node(), Node()
pairs = [(n, n), (n, m), (n, None), (None, m), (Items([1]), Items([1])), (Items(), []), (n, 3)]
for round_ in range(2):
    print([compare(a, b) for a, b in pairs], ["ne" if a != b else "eq" for a, b in pairs])

Node.__eq__ = lambda self, other: "node eq"
print([compare(a, b) for a, b in pairs[:4]])
del Node.__eq__
Base.__ne__ = lambda self, other: "base ne"
print([compare(a, b) for a, b in pairs[:4]])
Base.__eq__ = lambda self, other: isinstance(other, Base)
print([compare(a, b) for a, b in pairs[:4]])
del Base.__ne__, Base.__eq__
print([compare(a, b) for a, b in pairs[:4]])


class Watched:
    def __eq__(self, other):
        print("eq called")
        return NotImplemented


w = Watched()
print(compare(n, w), compare(w, None))
