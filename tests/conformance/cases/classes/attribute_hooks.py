class Record:
    def __init__(self):
        object.__setattr__(self, "log", [])

    def __setattr__(self, name, value):
        self.log.append(("set", name))
        object.__setattr__(self, name, value)

    def __getattr__(self, name):
        if name.startswith("opt_"):
            return None
        raise AttributeError(f"{type(self).__name__!r} has no {name!r}")

    def __delattr__(self, name):
        self.log.append(("del", name))
        object.__delattr__(self, name)


r = Record()
r.a = 1
r.a += 1
print(r.a, r.opt_z, r.log)
del r.a
print(r.log, hasattr(r, "a"), getattr(r, "b", "default"))
try:
    r.missing
except AttributeError as e:
    print("AttributeError:", e)


class Upper:
    def __init__(self):
        self.name = "x"

    def __getattribute__(self, name):
        if name == "secret":
            return "intercepted"
        return object.__getattribute__(self, name).upper()


u = Upper()
print(u.name, u.secret)


# __setattr__ runs before a property setter.
class Guarded:
    def __setattr__(self, name, value):
        print("setattr", name, value)
        super().__setattr__(name, value * 10)

    @property
    def p(self):
        return self._p

    @p.setter
    def p(self, v):
        print("setter", v)
        self._p = v


g = Guarded()
g.p = 1
print(g.p)


# __getattr__ sees only the misses.
class Defaults:
    x = 1

    def __getattr__(self, name):
        return f"<{name}>"


d = Defaults()
d.y = 2
print(d.x, d.y, d.z)
