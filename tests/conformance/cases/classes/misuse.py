# Faulty uses of the class runtime fail as CPython fails, never worse.
def attempt(make):
    try:
        print("ok", make())
    except Exception as e:
        print(type(e).__name__, e)


class Loops:
    def __getattr__(self, name):
        return self.missing


class Raises:
    def __getattribute__(self, name):
        raise KeyError(name)


attempt(lambda: Loops().y)
attempt(lambda: Raises().x)
attempt(lambda: super())
attempt(lambda: object.__new__(int))
attempt(lambda: property().setter())
attempt(lambda: type("X", (), {"__slots__": ("a",)})().a)
attempt(lambda: object.__setattr__(5, "x", 1))
attempt(lambda: staticmethod(1)())
attempt(lambda: classmethod(len).__func__)


class Made(metaclass=lambda name, bases, ns: (name, sorted(ns))):
    x = 1


print(Made)
deep = type("C0", (), {})
for i in range(300):
    deep = type(f"C{i + 1}", (deep,), {})
print(len(deep.mro()), deep.__name__)
