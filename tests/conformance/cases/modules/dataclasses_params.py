import dataclasses
from dataclasses import dataclass


@dataclass
class Plain:
    x: int = 0


@dataclass(frozen=True, eq=False)
class Frozen:
    x: int = 0


@dataclass(None)
class Given:
    y: str = 'a'


@dataclass(order=True, unsafe_hash=True)
class Child(Plain):
    z: int = 1


for cls in (Plain, Frozen, Given, Child):
    p = cls.__dataclass_params__
    print(cls.__name__, p, p.frozen, p.order, type(p).__name__, type(p).__module__)
print('__dataclass_params__' in vars(Plain), Given(), Child(1, 2) < Child(1, 3))

for arg in (5, 'text', 2.5):
    try:
        dataclass(arg)
    except AttributeError as e:
        print('AttributeError', e)
made = dataclasses.make_dataclass('Made', ['a'], frozen=True)
print(made.__dataclass_params__)
