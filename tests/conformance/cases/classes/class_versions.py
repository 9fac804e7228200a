# Cached attribute and method sites follow changes of a class's own namespace and of any base,
# also when other classes come and go between the changes: classes made and dropped by a
# factory, subclasses made after the sites filled, and classes that only share a base.


class Root:
    tag = "root"

    def who(self):
        return "Root.who"


class Left(Root):
    pass


class Right(Root):
    def who(self):
        return "Right.who"


class Deep(Left):
    pass


def read(o):
    return o.tag, o.who()


objects = [Root(), Left(), Right(), Deep()]
for o in objects:
    print(type(o).__name__, read(o))


def factory(n):
    class Made(Left):
        tag = "made %d" % n

    return Made()


made = [factory(i) for i in range(5)]
print([read(m)[0] for m in made])
del made

Root.tag = "root changed"
Left.who = lambda self: "Left.who"
for o in objects:
    print(type(o).__name__, read(o))

late = factory(9)
print(read(late))
Left.tag = "left"
print(read(late), read(objects[3]), read(objects[2]))
del Left.tag
del Left.who
print(read(late), read(objects[3]))

# A class whose base is dropped before it, and a change of the base afterwards.
def pair():
    class Base:
        def who(self):
            return "inner base"

    class Sub(Base):
        pass

    return Base, Sub


Base, Sub = pair()
s = Sub()
print(s.who())
del Sub
Base.who = lambda self: "inner changed"
print(s.who())

# Subclasses in reference cycles, left to the cycle collector in any order, then their base
# changes.
for i in range(3000):

    class Kept(Left):
        pass

    class Inner(Kept):
        pass

    Kept.inner = Inner
    Inner.outer = Kept
Left.tag = "after"
print(read(Kept()), read(Inner()), read(objects[3]))

# An instance held as a class attribute, read through the class, and its own class gaining and
# losing __get__ between the reads.


class Marker:
    pass


class Holder:
    marker = Marker()


def marker_of():
    return Holder.marker


print(type(marker_of()).__name__, marker_of() is Holder.marker)
Marker.__get__ = lambda self, obj, owner: ("got", obj, owner.__name__)
print(marker_of())
del Marker.__get__
print(type(marker_of()).__name__)
