# vars() of a class is a read-only mapping of its namespace.
class C:
    """doc"""

    x = 1

    def f(self):
        pass

    @staticmethod
    def s():
        pass


v = vars(C)
print(type(v).__name__, v["x"], "f" in v, type(v["s"]).__name__, len(v) > 3)
print([k for k in v if not k.startswith("__")], v.get("x"), v.get("nope", 0))
print(repr(v).startswith("mappingproxy({"), "__module__" in v.keys())
try:
    v["z"] = 3
except TypeError as e:
    print(e)
print({k: val for k, val in vars(C).items() if k == "x"})


class D(C):
    y = 2


print([k for k in vars(D) if not k.startswith("__")], "x" in vars(D))


# The view follows later changes of the class.
C.y = 2
print("y" in v, v["y"], list(v)[-1])
del C.x
print("x" in v, len([k for k in v if not k.startswith("__")]))
setattr(C, "x", 5)
print(list(k for k in v if not k.startswith("__")), vars(C)["x"], vars(C) == v)
