import enum


class Color(enum.Enum):
    RED = 1
    GREEN = 2

    @enum.property
    def extra(self):
        return "x" + self.name

    @enum.property
    def lower(self):
        return self.name.lower()

    @lower.setter
    def lower(self, value):
        print("setting", self.name, value)


print(Color.RED.extra, Color.GREEN.lower, Color.RED.name, Color.RED.value)
Color.GREEN.lower = "g"
for action in (lambda: Color.extra, lambda: setattr(Color.RED, "extra", 5),
               lambda: delattr(Color.RED, "extra")):
    try:
        action()
    except AttributeError as e:
        print("AttributeError", e)
print(type(vars(Color)["extra"]).__name__, enum.property.__module__, enum.property.__qualname__)
print(enum.property, enum.property.mro())
print(list(Color), len(Color))
p = enum.property(lambda s: 1)
print(p.fget is not None, p.__doc__, p.fset, p.__isabstractmethod__)
print(p.setter(print).fset is print, type(p.getter(lambda s: 2)).__name__)


# A plain attribute of a member can be set and deleted again.
Color.RED.note = 3
print(Color.RED.note)
del Color.RED.note
try:
    del Color.RED.note
except AttributeError as e:
    print("AttributeError", e)


# A plain property on an enum is a data descriptor of its members too.
class Shape(enum.Enum):
    SQUARE = 4

    @property
    def sides(self):
        return self.value

print(Shape.SQUARE.sides)
try:
    Shape.SQUARE.sides = 5
except AttributeError as e:
    print("AttributeError", e)
print(enum.DynamicClassAttribute, issubclass(enum.property, enum.DynamicClassAttribute))
