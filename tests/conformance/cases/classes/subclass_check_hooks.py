# isinstance and issubclass against a base class answer from the MRO only where no hook of
# the class can answer otherwise: a metaclass's checks, an ABC's __subclasshook__ and a
# protocol's rules still come first for a subclass.
from abc import ABC, ABCMeta
from typing import Protocol, runtime_checkable


class Base:
    pass


class Sub(Base):
    pass


class Deny(type):
    def __instancecheck__(cls, obj):
        return False

    def __subclasscheck__(cls, sub):
        return False


class Denied(metaclass=Deny):
    pass


class DeniedSub(Denied):
    pass


class Hooked(ABC):
    @classmethod
    def __subclasshook__(cls, sub):
        return False if sub.__name__.startswith("No") else NotImplemented


class NoHooked(Hooked):
    pass


class YesHooked(Hooked):
    pass


class Proto(Protocol):
    def run(self): ...


class ProtoImpl(Proto):
    def run(self):
        return 1


@runtime_checkable
class Runnable(Protocol):
    def run(self): ...


class RunnableSub(Runnable):
    pass


def check(f):
    try:
        return f()
    except TypeError as e:
        return f"TypeError: {e}"


def main():
    rows = [
        lambda: isinstance(Sub(), Base), lambda: issubclass(Sub, Base),
        lambda: isinstance(Base(), Sub), lambda: issubclass(Base, (int, Sub)),
        lambda: isinstance(DeniedSub(), Denied), lambda: issubclass(DeniedSub, Denied),
        lambda: isinstance(Denied(), Denied), lambda: isinstance(NoHooked(), Hooked),
        lambda: issubclass(NoHooked, Hooked), lambda: isinstance(YesHooked(), Hooked),
        lambda: isinstance(ProtoImpl(), Proto), lambda: issubclass(ProtoImpl, Proto),
        lambda: isinstance(RunnableSub(), Runnable), lambda: issubclass(RunnableSub, Runnable),
        lambda: isinstance(ProtoImpl(), Runnable), lambda: isinstance(Sub(), Runnable),
    ]
    for f in rows:
        print(check(f))
    # A class registered with an ABC counts, with its subclasses.
    ABCMeta.register(Hooked, Base)
    print(isinstance(Sub(), Hooked), issubclass(Sub, Hooked))


main()
