# Reads on classes with a metaclass at sites that meet several classes: a metaclass entry that
# is no data descriptor is hidden by the class's own, a data descriptor of it is not.
import abc


class Meta(type):
    "doc of Meta"
    tag = "meta tag"

    @property
    def kind(cls):
        return "meta kind"


class Own(metaclass=Meta):
    "doc of Own"
    tag = "own tag"
    kind = "own kind"


class Bare(metaclass=Meta):
    pass


class Child(Own):
    pass


class Abstract(abc.ABC):
    "doc of Abstract"


class Concrete(Abstract):
    pass


def read(classes):
    return [(c.__name__, c.__doc__, c.tag if isinstance(c, Meta) else None,
             c.kind if isinstance(c, Meta) else None) for c in classes]


classes = [Own, Bare, Child, Abstract, Concrete]
for _ in range(2):
    print(read(classes))
del Own.tag
print(read(classes))
Own.tag = "own tag again"
Meta.tag = "meta tag again"
print(read(classes))
Meta.__doc__ = "new doc of Meta"
Child.__doc__ = "doc of Child"
print(read(classes))
