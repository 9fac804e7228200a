class Point:
    __match_args__ = ("x", "y")
    def __init__(self, x, y): self.x = x; self.y = y
class Point3(Point):
    def __init__(self, x, y, z): super().__init__(x, y); self.z = z
class Plain:
    pass
class Prop:
    v = 42
def describe(s):
    match s:
        case True: return "True"
        case None: return "None"
        case 0 | 1 as small: return f"small {small}"
        case "hi" | b"hi": return "greeting"
        case [] : return "empty seq"
        case [x]: return f"one {x}"
        case [x, y, *rest] if len(rest) > 2: return f"long {x} {y} {rest}"
        case [x, *_, y]: return f"ends {x} {y}"
        case {"k": v, **kw}: return f"map k={v} rest={kw}"
        case {}: return "any map"
        case Point3(a, b, z=c): return f"p3 {a} {b} {c}"
        case Point(0, y=yy): return f"on y axis {yy}"
        case Point(x, y) if x == y: return f"diag {x}"
        case Point(): return "point"
        case int(n) if n > 100: return f"big int {n}"
        case float() | complex(): return "other number"
        case str(t): return f"str {t}"
        case Prop(v=42): return "prop 42"
        case Prop(missing=1): return "never"
        case (a, b) | [a, b, _]: return "never"
        case _: return "other"
for s in [True, 1, 0, None, 1.0, "hi", b"hi", [], (), [5], (1, 2, 3, 4, 5), [1, 2], range(3), {"k": 1, "z": 2}, {"z": 3},
          Point3(1, 2, 3), Point(0, 7), Point(3, 3), Point(1, 2), 500, 5, 2.5, 1j, "s", Prop(), "hi there", Plain()]:
    print(type(s).__name__, "->", describe(s))
match "ab":
    case [a, b]: print("str is seq?!")
    case _: print("str not seq")
match 5:
    case x if x > 10: print("no")
    case _: print("x is", x)
match [1, 2]:
    case [x, 3]: print("no")
    case _: pass
try:
    print(x)
except NameError: print("unbound?")
def f():
    match (1, [2, 3]):
        case (a, [b, *c]):
            return a, b, c
print(f())
for case in [Point(1, 2)]:
    match case:
        case Point(x=1) as p: print("as", p.y)
try:
    match Point(1, 2):
        case Point(1, 2, 3): pass
except TypeError as e: print(e)
try:
    match 5:
        case int(1, 2): pass
except TypeError as e: print(e)
