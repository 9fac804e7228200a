# Failures of augmented assignment and of names read before they are bound.
def t(code):
    try:
        code()
    except Exception as e:
        print(type(e).__name__, e)
def f1():
    x += 1
t(f1)
def f2():
    global undefined_g
    undefined_g += 1
t(f2)
d = {}
def f3():
    d['missing'] += 1
t(f3)
class O:
    pass
o = O()
def f4():
    o.missing += 1
t(f4)
xs = [1]
def f5():
    xs[5] += 1
t(f5)
def f6():
    xs[0] += 'a'
t(f6)
print(xs)
def f7():
    n = 0
    def inner():
        nonlocal n
        n += 1
        return n
    return inner(), inner()
print(f7())
def f8():
    del undefined_local
    undefined_local = 1
t(f8)
def f9():
    print(later)
    later = 1
t(f9)
def f10():
    def inner():
        return free
    try:
        return inner()
    finally:
        free = 1
t(f10)
