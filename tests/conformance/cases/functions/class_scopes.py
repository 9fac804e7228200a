# Class bodies inside functions: a name the class assigns is read from the globals, methods
# see the enclosing function's cells, nonlocal reaches through the class, comprehensions in
# class bodies read the function's cells.
x = "global"
def f():
    x = "enclosing"
    class C:
        y = x
        x = "class"
        z = x
        def m(self):
            return x
    return C.y, C.z, C().m()
print(f())
x = "global"
def g():
    x = "enclosing"
    class D:
        print(x)
        x = "class"
    return D
g()
def h():
    v = 1
    class E:
        def get(self):
            nonlocal v
            v += 1
            return v
    e = E()
    return e.get(), e.get(), v
print(h())
def comp_global():
    global cg
    cg = [i for i in range(2)]
    return [cg for _ in range(1)]
print(comp_global())
def comp_iter_scope():
    n = 3
    class K:
        items = [j * n for j in range(n)]
    return K.items
print(comp_iter_scope())
def walrus_comp():
    [w := i for i in range(3)]
    return w
print(walrus_comp())
def del_then_closure():
    a = 1
    def r():
        return a
    a = 2
    return r()
print(del_then_closure())
