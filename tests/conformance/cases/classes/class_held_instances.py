# Instances held as class attributes, read on the class at one site: the instance itself, until
# its class (or a base of it) gains __get__, after which the descriptor answers; the class's
# entry rebound and deleted between reads.


class Strength:
    REQUIRED = None

    def __init__(self, name):
        self.name = name


Strength.REQUIRED = Strength("required")


class Marker:
    pass


class Holder:
    held = Marker()


def required():
    return [Strength.REQUIRED.name for _ in range(3)]


def held():
    return [type(Holder.held).__name__ for _ in range(2)]


def main():
    print(required(), held(), Strength.REQUIRED is Strength.REQUIRED)
    Strength.REQUIRED = Strength("rebound")
    print(required())
    Marker.__get__ = lambda self, obj, cls: "described"
    print([Holder.held for _ in range(2)])
    del Marker.__get__
    print(held())
    Base = type("Base", (), {"__get__": lambda self, obj, cls: ("base", cls.__name__)})
    Holder.held = type("Sub", (Base,), {})()
    print([Holder.held for _ in range(2)])
    del Holder.held
    try:
        Holder.held
    except AttributeError as e:
        print("AttributeError", e)


main()
