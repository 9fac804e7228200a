# How often the set operators of dict views call __hash__ and __eq__: a keys view gives its
# dict's stored hashes, other operands are hashed as the set methods behind the operator do.
class K:
    hashes = 0
    eqs = 0

    def __init__(self, v, h=None):
        self.v = v
        self.h = v if h is None else h

    def __hash__(self):
        K.hashes += 1
        return hash(self.h)

    def __eq__(self, other):
        K.eqs += 1
        return isinstance(other, K) and other.v == self.v


def counted(label, f):
    K.hashes = K.eqs = 0
    r = f()
    print(label, sorted(x.v if isinstance(x, K) else x[0].v for x in r), "hashes", K.hashes,
          "eqs", K.eqs)


d = dict.fromkeys([K(1), K(2, 1), K(3)])
e = dict.fromkeys([K(2, 1), K(3), K(4), K(5, 1)])
s, b = set(e), list(e)
for label, o in [("keys", e.keys()), ("set", s), ("list", b)]:
    counted(f"- {label}", lambda: d.keys() - o)
    counted(f"rsub {label}", lambda: o - d.keys())
    counted(f"& {label}", lambda: d.keys() & o)
    counted(f"rand {label}", lambda: o & d.keys())
    counted(f"^ {label}", lambda: d.keys() ^ o)
    counted(f"| {label}", lambda: d.keys() | o)
counted("items &", lambda: d.items() & e.items())
