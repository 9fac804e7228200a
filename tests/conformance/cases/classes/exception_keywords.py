# The keyword arguments of ImportError, NameError and AttributeError become attributes (None
# when not given); every other builtin exception class takes none.
e = ImportError("no module", name="m", path="/p")
print(e, e.args, e.name, e.path, repr(e))
m = ModuleNotFoundError("gone", name="q")
print(m, m.name, m.path, ImportError("x").name)
n = NameError("undefined", name="y")
print(n, n.name, NameError().name)
a = AttributeError("missing", name="attr", obj=[1])
print(a, a.name, a.obj, AttributeError("x").obj)
for make in [lambda: ValueError("x", name="n"), lambda: ImportError("x", foo=1),
             lambda: NameError(obj=1), lambda: KeyError(key="k")]:
    try:
        make()
    except TypeError as error:
        print("TypeError", error)
try:
    raise ImportError("cannot import", name="thing")
except ImportError as caught:
    print(caught.name, caught)
