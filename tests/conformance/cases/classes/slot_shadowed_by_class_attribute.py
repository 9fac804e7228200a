# A subclass's class attribute that shadows an inherited slot's member sends the name to the
# instance's __dict__: reads, stores and vars() see the dict entry, the other slots stay slots.
class B:
    __slots__ = ("x", "y")


class C(B):
    x = 5


c = C()
print(c.x, C.x)
c.x = 3
c.y = 4
print(c.x, C.x, c.y, vars(c))
del c.x
print(c.x, vars(c))
c.x = [1]
vars(c)["x"].append(2)
print(c.x, vars(c), "y" in vars(c))


class D(B):
    pass


D.y = "shadow"
d = D()
d.y = 7
d.x = 1
print(d.y, d.x, vars(d))
