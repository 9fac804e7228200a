class Temperature:
    def __init__(self, celsius):
        self._c = celsius

    @property
    def celsius(self):
        """Degrees Celsius."""
        return self._c

    @celsius.setter
    def celsius(self, value):
        if value < -273.15:
            raise ValueError("below absolute zero")
        self._c = value

    @celsius.deleter
    def celsius(self):
        print("deleting")
        self._c = None

    @property
    def fahrenheit(self):
        return self._c * 9 / 5 + 32


t = Temperature(20)
print(t.celsius, t.fahrenheit)
t.celsius = 100
print(t.celsius, t.fahrenheit)
try:
    t.celsius = -300
except ValueError as e:
    print("ValueError:", e)
del t.celsius
print(t.celsius)
for action in ("set", "del"):
    try:
        if action == "set":
            t.fahrenheit = 1
        else:
            del t.fahrenheit
    except AttributeError as e:
        print("AttributeError:", e)
print(Temperature.celsius.__doc__, type(Temperature.celsius).__name__)
print(Temperature.celsius.fget(t) if t.celsius is not None else "none")


# property() called with functions, names bound earlier in the body are visible later.
class Box:
    def getx(self):
        return self._x

    def setx(self, v):
        self._x = v

    x = property(getx, setx, None, "the x")
    y = property()


b = Box()
b.x = 5
print(b.x, Box.x.__doc__, Box.x.fset is Box.setx)
try:
    b.y
except AttributeError as e:
    print("AttributeError:", e)


# A subclass overrides a property; an instance attribute cannot shadow a property.
class Base:
    @property
    def kind(self):
        return "base"


class Child(Base):
    @property
    def kind(self):
        return "child of " + super().kind


print(Child().kind)
c = Child()
try:
    c.kind = "x"
except AttributeError as e:
    print("AttributeError:", e)


# A property getter raising AttributeError falls back to __getattr__.
class Lazy:
    @property
    def value(self):
        raise AttributeError("not yet")

    def __getattr__(self, name):
        return "fallback " + name


print(Lazy().value)
