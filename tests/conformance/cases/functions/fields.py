# The attributes of functions and lambdas.
def attrs(a, b=1, *c, d, e=2, **f) -> None:
    """Docstring."""
print(attrs.__name__, attrs.__qualname__, attrs.__doc__, attrs.__module__)
print(attrs.__defaults__, attrs.__kwdefaults__, attrs.__annotations__)
def bare(a):
    pass
print(bare.__defaults__, bare.__kwdefaults__, bare.__doc__, bare.__annotations__)
class C:
    def m(self):
        def inner():
            pass
        return inner
    class D:
        def n(self):
            return lambda: 0
print(C.m.__qualname__, C().m().__qualname__, C.D.n.__qualname__, C.D().n().__qualname__)
lam = lambda x, y=[1]: x
print(lam.__name__, lam.__qualname__, lam.__defaults__, lam.__doc__)
def not_doc():
    x = "not a docstring"
print(not_doc.__doc__)
def annotated(p: "text", *args: int, q: list = None, **kw: dict) -> "out":
    pass
print(annotated.__annotations__)
# An annotation that fails to evaluate fails the definition.
try:
    def bad(x: undefined_name):
        pass
except NameError as e:
    print("NameError:", e)
try:
    bad
except NameError as e:
    print(e)
