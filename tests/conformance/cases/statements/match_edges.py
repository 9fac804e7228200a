x = 5
try:
    match ValueError('a'):
        case x(): pass
except TypeError as e: print(e)
try:
    match ValueError('a'):
        case ValueError(m): pass
except TypeError as e: print(e)
class Base:
    __match_args__ = ("a",)
class Child(Base):
    def __init__(self): self.a = 9
match Child():
    case Child(v): print("inherited", v)
class Strict:
    __match_args__ = ("missing",)
match Strict():
    case Strict(v): print("no")
    case _: print("missing attribute is no match")
match {"j": 1}:
    case {"k": v}: print("no")
    case _: print("missing key is no match")
match {1: "a", 2: "b", 3: "c"}:
    case {1: _, **rest}: print(rest)
match [1, [2, [3, 4]]]:
    case [a, [b, [c, *d]]]: print(a, b, c, d)
match 42:
    case 41 | 42 | 43 as n: print("or-as", n)
match (1, 2):
    case [1, 2]: print("tuple by list pattern")
match 1.0:
    case 1: print("1.0 matches 1 by equality")
match False:
    case 0: print("False == 0 value pattern")
match 0:
    case False: print("never")
    case _: print("0 is not False")
