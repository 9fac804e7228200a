# Class attributes rebound while instances and subclasses read them through cached lookups.
class Base:
    count = 0
    label = "base"

    def __init__(self):
        Base.count += 1

    def show(self):
        return f"{self.label}:{self.count}"


class Child(Base):
    pass


class Grand(Child):
    label = "grand"


items = [Base(), Child(), Grand()]
for step in range(3):
    for it in items:
        print(it.show(), it.count, type(it).count, end=" | ")
    Child()
    print()

# A plain value rebound to a function binds from then on, and back again.
Base.label = lambda self: "method"
print(items[0].label(), items[1].label(), items[2].label)
Base.label = "plain again"
print(items[0].label, items[1].label, Child.label)
Base.label = property(lambda self: "prop")
print(items[0].label, items[1].label)
Base.label = "plain"
items[0].label = "own"
print(items[0].label, items[1].label, Base.label)
Base.label = None
print(items[0].label, items[1].label, Grand.label)

# Shadowing in a subclass keeps the subclass's value; deleting it shows the base's again.
Child.count = 100
print(items[1].count, items[2].count, Base.count)
Base.count = -1
print(items[1].count, items[2].count, items[0].count)
del Child.count
print(items[1].count, items[2].count)


class Holder:
    mode = 1

    def read(self):
        return self.mode


h = Holder()
seen = []
for value in [2, "three", (4,), None, 5.0, Holder, len]:
    Holder.mode = value
    seen.append(h.read() if value is not len else h.read()("ab"))
print(seen)
Holder.mode = staticmethod(lambda: "static")
print(h.mode(), Holder.mode())
Holder.mode = classmethod(lambda cls: cls.__name__)
print(h.mode(), Holder.mode())
