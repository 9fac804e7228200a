# The TypeErrors of operators and builtins with an operand of a builtin type's subclass name
# the subclass where CPython's do.
class F(float):
    pass


class I(int):
    pass


class S(str):
    pass


class L(list):
    pass


class T(tuple):
    pass


class B(bytes):
    pass


cases = [
    lambda: F(1.0) + "a",
    lambda: "a" + F(1.0),
    lambda: I(1) + "a",
    lambda: 1 + S("a"),
    lambda: S("a") + 1,
    lambda: S("a") - S("b"),
    lambda: L() + 1,
    lambda: T() + 1,
    lambda: B(b"a") + 1,
    lambda: I(2) @ 3,
    lambda: F(1.5) | 1,
    lambda: F(1.0) ** "a",
    lambda: I(1) << F(1.0),
    lambda: "x" * F(2.0),
    lambda: [1] * F(2.0),
    lambda: -S("a"),
    lambda: ~F(1.0),
    lambda: I(1) in "a",
    lambda: abs(S("x")),
    lambda: divmod(S("a"), 1),
    lambda: round(S("a")),
    lambda: int(L()),
    lambda: float(L()),
    lambda: S("%d") % S("x"),
    lambda: S("%s-%s") % T((1, 2)),
    lambda: sum([S("a")]),
    lambda: format(F(1.0), "d"),
    lambda: f"{I(3):s}",
    lambda: format(S("a"), "d"),
    lambda: F(1.0) < "a",
    lambda: len(I(1)),
]
for case in cases:
    try:
        print(repr(case()))
    except TypeError as e:
        print("TypeError", e)
    except ValueError as e:
        print("ValueError", e)


def augmented():
    x = F(1.0)
    try:
        x += "a"
    except TypeError as e:
        print(e)
    n = I(3)
    n += 1
    print(n, type(n).__name__, abs(I(-3)), round(F(2.5)), int(S("7")), float(S("1.5")))


augmented()
