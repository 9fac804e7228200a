# A class registered with an ABC is a virtual subclass of the ABCs that one derives from; a plain
# subclass of a dataclass is a dataclass with its base's fields.
import abc
import dataclasses


class Top(abc.ABC):
    pass


class Middle(Top):
    pass


class Bottom(Middle):
    pass


class Plain:
    pass


class Side(Plain, Middle):
    pass


class Virtual:
    pass


class Other:
    pass


print(Bottom.register(Virtual) is Virtual, Middle.register(Other) is Other)
for cls in (Top, Middle, Bottom, Side, Plain, abc.ABC):
    print(cls.__name__, issubclass(Virtual, cls), isinstance(Virtual(), cls),
          issubclass(Other, cls), isinstance(Other(), cls))


@dataclasses.dataclass
class Point:
    x: int
    y: int = 0


class Derived(Point):
    def norm(self):
        return abs(self.x) + abs(self.y)


@dataclasses.dataclass
class Third(Derived):
    z: int = 9


d = Derived(3, -4)
print(dataclasses.is_dataclass(d), dataclasses.is_dataclass(Derived), d, d.norm())
print([f.name for f in dataclasses.fields(Derived)], [f.name for f in dataclasses.fields(d)])
print(dataclasses.asdict(d), dataclasses.astuple(d), dataclasses.replace(d, y=1),
      type(dataclasses.replace(d, y=1)).__name__)
print(dataclasses.fields(Third)[-1].name, dataclasses.replace(Third(1), z=2), dataclasses.asdict(Third(1)))

# Registering a class already a subclass records nothing; one that would make a cycle is refused.
print(Top.register(Bottom) is Bottom, Middle.register(Virtual) is Virtual)
try:
    Bottom.register(Top)
except RuntimeError as e:
    print("RuntimeError", e)
try:
    Top.register(3)
except TypeError as e:
    print("TypeError", e)
