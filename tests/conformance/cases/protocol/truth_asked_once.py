# Each operand's truth is asked once where CPython's jumps ask it once: nested and/or/not in
# values and in every test, if-expressions and comparison chains; asked again where CPython
# asks again (a `not` or a walrus over a value, a jump over lines, an if-expression's body).
log = []


class T:
    def __init__(self, name, truth):
        self.name, self.truth = name, truth

    def __bool__(self):
        log.append(self.name)
        return self.truth

    def __lt__(self, other):
        log.append(self.name + "<" + other.name)
        return T(self.name + other.name, self.truth == other.truth)

    def __repr__(self):
        return self.name


a, b = T("a", True), T("b", False)


def show(label, value):
    print(label, repr(value), log)
    log.clear()


show("and-or", b and False or False)
show("or-and", (a or False) and False)
show("and-and", (b and a) and a)
show("not-and", not (b and False))
show("walrus", (x := b and a) or 0)
show("ifexp-else", (0 if 0 else b and a) or 1)
show("ifexp-body", (b and a if 1 else 0) or 1)
show("chain", (b < a < b) or 1)
show("lines", (
    b and a) or 1)
show("one-line", (b and a
                  ) or 1)
if (b and a) or (a and b):
    pass
show("if", None)
if (b and a) if a else b:
    pass
show("if-ifexp", None)
if b < a < b:
    pass
show("if-chain", None)
while not (b or (a and b)):
    break
show("while", None)
try:
    assert (b or b) and a
except AssertionError:
    print("assert failed")
show("assert", None)
show("comprehension", [1 for _ in [0] if (b and a) or (b < a < b)])
show("ifexp-test", 1 if (b and a) or b else 0)
match 0:
    case _ if (b or (a < b < a)) and a:
        pass
show("guard", None)


def in_function():
    show("fn and-or", b and False or False)
    show("fn ifexp-else", (0 if 0 else b and a) or 1)
    show("fn ifexp-body", (b and a if 1 else 0) or 1)
    if (b and a) if a else b:
        pass
    show("fn if-ifexp", None)
    show("fn comprehension", [1 for _ in [0] if (b and a) or (b < a < b)])
    yield 1


list(in_function())
