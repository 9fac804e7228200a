# with statements whose managers are any expression and whose targets are module variables,
# locals, attributes, items and unpackings, entered and exited in order; for loops binding
# module variables and unpacking into them.
class Manager:
    def __init__(self, name, value=None, suppress=False):
        self.name, self.value, self.suppress = name, value, suppress

    def __enter__(self):
        print("enter", self.name)
        return self.value if self.value is not None else self

    def __exit__(self, kind, value, tb):
        print("exit", self.name, kind.__name__ if kind else None, value)
        return self.suppress


managers = {"a": Manager("a", 1), "b": Manager("b", (2, 3))}


class Box:
    pass


box = Box()
slots = [0, 0]
with Manager("m") as m, managers["a"] as one, managers["b"] as (two, three):
    print(m.name, one, two, three)
with Manager("attr", 5) as box.value, Manager("item", 6) as slots[1]:
    print(box.value, slots)
with Manager("star", [1, 2, 3]) as (first, *rest):
    print(first, rest)
with Manager("s", suppress=True) as s, Manager("inner"):
    raise KeyError("x")
print("after", s.name)
try:
    with Manager("outer"), missing_name:
        print("never")
except NameError as e:
    print("NameError:", e)
try:
    with Manager("tuple", 1) as (p, q):
        print("never")
except TypeError as e:
    print("TypeError:", e)
try:
    with 5:
        pass
except TypeError as e:
    print("TypeError:", e)


def in_function(flag):
    with Manager("f", flag) as local, Manager("g") as box.other:
        if local:
            return local * 2, box.other.name
    return None, local


print(in_function(3), in_function(0))


def generator():
    with Manager("gen", 7) as got:
        yield got
        yield got + 1


print(list(generator()))

for name in ["x", "y"]:
    pass
print(name)
for index, (key, value) in enumerate(sorted(managers.items())):
    print(index, key, value.name)
print(index, key)
for box.loop in range(2):
    pass
print(box.loop)
total = 0
for number in range(5):
    total += number
print(total, number)
