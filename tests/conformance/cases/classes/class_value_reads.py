# Reads of class values at one site: through an instance's __class__, on the class itself and
# on subclasses, following rebinding and deletion, and on classes with a metaclass.


class Meta(type):
    tag = "meta"


class Base:
    K = 1
    KIND = "base"


class Child(Base):
    pass


class WithMeta(metaclass=Meta):
    K = 5


def reads(o):
    return o.__class__.__name__, o.__class__.K, type(o).KIND


def main():
    b, c = Base(), Child()
    for _ in range(2):
        print(reads(b), reads(c), Base.K, Child.K, WithMeta.K, WithMeta.tag)
    Child.K = 2
    Base.KIND = "changed"
    print(reads(b), reads(c), Base.K, Child.K)
    del Child.K
    Base.K = 3
    print(reads(b), reads(c), object().__class__, WithMeta().__class__.tag)
    try:
        Base.missing
    except AttributeError as e:
        print("AttributeError", e)


main()
