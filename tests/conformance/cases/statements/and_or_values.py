# `and`/`or` of two operands as values: locals, attributes, `not` of either and other
# expressions on each side; operands whose truth runs code, asked once each; unbound locals
# and missing attributes failing as their reads.


class Truth:
    def __init__(self, name, value):
        self.name, self.value = name, value

    def __bool__(self):
        print('bool', self.name)
        return self.value

    def __repr__(self):
        return self.name


class Holder:
    def __init__(self, a, b):
        self.a, self.b = a, b


def pairs(a, b):
    h = Holder(a, b)
    return [
        a and b, a or b,
        h.a and h.b, h.a or h.b,
        a and h.b, h.a or b,
        not a and b, not h.a or h.b,
        a and not b, h.a or not h.b,
        not a or not h.b, not h.a and not b,
        a and [b], [a] or b, len([a]) and h.b, h.a or str(b),
    ]


for a, b in [(0, 1), (1, 0), (2, 3), (None, ''), ('', None), ([], [0]), (0.0, -1.5),
             (True, False), ((), (1,))]:
    print(a, b, pairs(a, b))
print(pairs(Truth('x', False), Truth('y', True)))
print(pairs(Truth('x', True), Truth('y', False)))


def unbound(flag):
    if flag:
        late = 1
    try:
        return late or 2
    except UnboundLocalError as error:
        return type(error).__name__


def missing(h):
    try:
        return h.a and h.c
    except AttributeError as error:
        return str(error)


print(unbound(True), unbound(False))
print(missing(Holder(1, 2)), missing(Holder(0, 2)))
