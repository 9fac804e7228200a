# isinstance() at one site on instances of subclasses of plain classes, of classes whose
# metaclass decides with __instancecheck__, of protocols, and of classes reporting another
# __class__, where the answer must come from the hook rather than the MRO.
from typing import Protocol, runtime_checkable


class Shape:
    pass


class Rect(Shape):
    pass


class Square(Rect):
    pass


class Never(type):
    def __instancecheck__(cls, instance):
        return False


class Hooked(metaclass=Never):
    pass


class HookedChild(Hooked):
    pass


@runtime_checkable
class Sized(Protocol):
    def size(self): ...


class Box:
    def size(self):
        return 1


class SizedBox(Sized):
    def size(self):
        return 2


class Pretend:
    @property
    def __class__(self):
        return Rect


def check(x, cls):
    return isinstance(x, cls)


objects = [Shape(), Rect(), Square(), HookedChild(), Box(), SizedBox(), Pretend(), 5]
classes = [Shape, Rect, Square, Hooked, HookedChild, Sized]
for round_ in range(2):
    print([[check(o, c) for c in classes] for o in objects])
