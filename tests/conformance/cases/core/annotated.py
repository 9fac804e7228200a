# Annotated assignments evaluate their annotation outside functions and the target's object.
class Obj:
    pass
o = Obj()
x: int = 5
o.attr: int
try:
    missing.attr: int
except NameError as e:
    print(e)
try:
    y: undefined_t = 3
except NameError as e:
    print(e, y)
try:
    z: undefined_t
except NameError as e:
    print(e)
def f():
    w: undefined_t = 1
    v: undefined_t
    return w
print(f())
class C:
    a: int = 1
    try:
        b: nope
    except NameError as e:
        print(e)
print(C.a)
